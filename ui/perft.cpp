/*
 * Counts the leaves of the legal move tree by playing moves on the engine's global position and
 * taking them back. perft_tool checks the depth, sets up the position and plays each root move,
 * leaving the rest of the depth to perft, which calls itself until one ply remains. Both generate
 * pseudo-legal moves into the shared move_list and test legality after making each one, so every
 * make_move needs its unmake_move, legal or not.
 */
#include "ui/perft.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/clock.h"
#include "search/start_up.h"
#include "ui/refusals.h"

namespace zq {

uint64_t perft(int depth) {
  if (depth <= 0) return 1;
  // Each ply's moves stack above its parent's; the list has room for one
  // more position's moves beyond the nominal capacity, never for more.
  if (move_start[ply] > MOVE_LIST_SIZE) return 0;
  // The last ply is counted in bulk: its moves need a legality test, not a
  // position of their own.
  if (depth == 1) return count_legal_leaves();
  generate_moves_unscored();
  uint64_t total = 0;
  // Bounds are read before the loop because making a move changes ply.
  const int first = move_start[ply], last = move_start[ply + 1];
  for (int i = first; i < last; i++) {
    make_move(i);
    if (move_was_legal()) total += perft(depth - 1);
    unmake_move();
  }
  return total;
}

// The static buffer is overwritten by the next call, so use or copy the text first.
const char* coordinate_text(int index) {
  static char text[8];
  static const char promo[] = " pnbrqk";
  const Move& m = move_list[index];
  std::snprintf(text, sizeof text, "%s", square_name(m.from));
  std::snprintf(text + 2, sizeof text - 2, "%s", square_name(m.to));
  if (m.promotion) {
    // The kind indexes promo: 5 gives 'q', as in e7e8q.
    text[4] = promo[m.promotion];
    text[5] = 0;
  }
  return text;
}

int perft_tool(int argc, char** argv) {
  char* end = nullptr;
  errno = 0;
  long depth = argc >= 2 ? std::strtol(argv[1], &end, 10) : 0;
  // argc is tested first because end stays null without an argument.
  if (argc < 2 || errno != 0 || end == argv[1] || *end != 0 || depth < 1 || depth > 20) {
    const std::string argument = argc < 2 ? "perft" : std::string("perft ") + argv[1];
    return refuse_argument(argument.c_str(), "a depth from 1 to 20");
  }
  init_engine();
  if (argc >= 3) {
    std::string fen;
    for (int i = 2; i < argc; i++) {
      if (i > 2) fen += ' ';
      fen += argv[i];
    }
    if (!parse_fen(fen.c_str())) return refuse_argument(fen.c_str(), "the FEN of a position the engine can hold");
  }

  const int64_t start = now_ms();
  ply = 0;
  move_start[0] = 0;
  generate_moves_unscored();
  uint64_t total = 0;
  for (int i = move_start[0]; i < move_start[1]; i++) {
    make_move(i);
    if (move_was_legal()) {
      uint64_t n = perft(static_cast<int>(depth) - 1);
      unmake_move();
      std::printf("%s: %llu\n", coordinate_text(i), static_cast<unsigned long long>(n));
      total += n;
    } else {
      unmake_move();
    }
  }
  const int64_t ms = now_ms() - start;
  // Under one millisecond counts as one, avoiding division by zero; 4865609 leaves in 500 ms give
  // 9731218.
  const unsigned long long nps = ms > 0 ? total * 1000ULL / static_cast<unsigned long long>(ms) : total * 1000ULL;
  std::printf("\nNodes: %llu\nTime: %lld ms\nNPS: %llu\n", static_cast<unsigned long long>(total),
              static_cast<long long>(ms), nps);
  std::fflush(stdout);
  free_tables();
  return 0;
}

}  // namespace zq
