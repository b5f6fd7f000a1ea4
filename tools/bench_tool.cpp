// "zanquira bench [DEPTH]": a fixed set of positions from real games, each
// searched to a fixed depth on cleared tables. The node total is the
// search's signature: it changes only when the search or the evaluation
// changes, never with the clock or the machine.
#include "tools/bench_tool.h"

#include <cstdio>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "search/clock.h"
#include "search/memory.h"
#include "search/start_up.h"
#include "search/think.h"
#include "search/threads.h"
#include "protocol/search_limits.h"
#include "tools/command_line.h"

namespace zq {

namespace {

// Runs the built-in positions through think one by one, printing a node count for each, then the
// sum, the time and the speed. The hash tables and move memories are emptied before each search,
// so a count does not depend on the positions ahead of it in the list. Only the depth can be
// chosen on the command line, and totals can be compared only between runs at the same depth. A
// position that the parser refuses ends the run, since a sum without it would not be comparable.
constexpr int BENCH_DEFAULT_DEPTH = 8;
const char* const bench_usage = "usage: zanquira bench [DEPTH]\n";

// Openings after eight moves each, Bratko-Kopec middle games, and endings
// from Win At Chess.
const char* const bench_positions[] = {
    "r1bqkb1r/pp3pp1/2nppn2/7p/3NP1PP/2N5/PPP2P2/R1BQKBR1 w Qkq -",
    "rnb2rk1/ppp2pbp/3p2p1/3Pp2n/2P1P2q/2N1BP2/PP1Q2PP/R3KBNR w KQ -",
    "r3kb1r/pppqpppp/1nn1b3/4P3/3P4/2NBB3/PP3PPP/R2QK1NR w KQkq -",
    "r1bqk2r/pp2bpp1/2nppn1p/8/3NP1PP/2N1B3/PPP2P2/R2QKB1R w KQkq -",
    "rn1qkb1r/4pp1p/3p1np1/2pP4/4P3/2N5/PP3PPP/R1BQ1KNR w kq -",
    "rnb1qrk1/1pp2pbp/3p1np1/p2Pp3/2P1P3/2N2N1P/PP2BPP1/R1BQK2R w KQ -",
    "r2qkb1r/pp3ppp/n1p1pn2/7b/P1BP4/2N1PN1P/1P3PP1/R1BQK2R w KQkq -",
    "r1b1k1nr/pp1nqppp/2p5/4p1bQ/2B1P3/8/PPP2PPP/RNB2RK1 w kq -",
    "rnbq1rk1/ppp1ppbp/1n4p1/8/2BP4/2N1PN2/PP2QPPP/R1B2RK1 w - -",
    "rnbqk2r/1p3pbp/p2p1np1/2pP4/4P3/2N2N1P/PP3PP1/R1BQKB1R w KQkq -",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - -",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - -",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - -",
    "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq -",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - -",
    "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - -",
    "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - -",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - -",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - -",
    "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - -",
    "r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - -",
    "R7/P4k2/8/8/8/8/r7/6K1 w - -",
    "1k6/5RP1/1P6/1K6/6r1/8/8/8 w - -",
    "7k/p7/1R5K/6r1/6p1/6P1/8/8 w - -",
    "8/8/2Kp4/3P1B2/2P2k2/5p2/8/8 w - -",
    "6k1/3r4/2R5/P5P1/1P4p1/8/4rB2/6K1 b - -",
    "8/k7/p7/3Qp2P/n1P5/3KP3/1q6/8 b - -",
    "8/1p6/p5R1/k7/Prpp4/K7/1NP5/8 w - -",
    "8/6k1/5pp1/Q6p/5P2/6PK/P4q1P/8 b - -",
    "8/8/2R5/1p2qp1k/1P2r3/2PQ2P1/5K2/8 w - -",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - -",
    "8/k1b5/P4p2/1Pp2p1p/K1P2P1P/8/3B4/8 w - -",
};

// Taken from the array, so the loop follows when the list changes; adding, dropping or editing an
// entry changes the total that earlier runs are compared with.
constexpr int BENCH_POSITIONS = sizeof bench_positions / sizeof bench_positions[0];
static_assert(BENCH_POSITIONS >= 30, "the bench needs its thirty positions");

}  // namespace

int bench_tool(int argc, char** argv) {
  long long depth = BENCH_DEFAULT_DEPTH;
  // The depth may be left out, in which case the default set above stands. The upper bound also
  // makes the later narrowing to int harmless.
  const CommandWord words[] = {number_in_place(&depth, 1, DEEPEST_ITERATION, "a depth from %lld to %lld", false)};
  if (const int status = read_command_line(argc, argv, words, 1, bench_usage)) return status;

  init_engine();
  bench_mode = 1;
  uint64_t total = 0;
  int64_t elapsed = 0;
  for (int i = 0; i < BENCH_POSITIONS; i++) {
    if (!parse_fen(bench_positions[i])) {
      std::fprintf(stderr, "bench position %d refused: %s\n", i + 1, bench_positions[i]);
      return 1;
    }
    clear_hash_tables();
    clear_move_memories();
    // The depth alone is meant to end the search: with a time limit, the node count would vary
    // with the speed of the machine.
    max_depth = static_cast<int>(depth);
    time_limit_ms = NO_TIME_LIMIT;
    // The clock starts after the clearing, so the time spent emptying tables does not lower the
    // speed reported.
    const int64_t start = now_ms();
    think(settings_limits(current_settings()));
    elapsed += now_ms() - start;
    total += total_nodes();
    std::printf("position %2d  %12llu nodes  %s\n", i + 1, static_cast<unsigned long long>(total_nodes()),
                bench_positions[i]);
  }
  bench_mode = 0;
  // Nodes times 1000 over milliseconds: 3000000 nodes in 1500 ms give 2000000 per second. A run
  // too short to measure counts as 1 ms, which avoids dividing by zero.
  const unsigned long long nps =
      static_cast<unsigned long long>(elapsed > 0 ? total * 1000 / static_cast<uint64_t>(elapsed) : total * 1000);
  std::printf("\nTotal nodes: %llu\nTime: %lld ms\nNodes per second: %llu\n", static_cast<unsigned long long>(total),
              static_cast<long long>(elapsed), nps);
  std::printf("%llu nodes %llu nps\n", static_cast<unsigned long long>(total), nps);
  std::fflush(stdout);
  free_tables();
  return 0;
}

}  // namespace zq
