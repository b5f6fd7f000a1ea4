// Rules by move-path enumeration: published counts, and per-move counts
// recorded from a peer engine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "moves/perft.h"
#include "notation/move_text.h"

namespace zq {
namespace {

// The entry at index d - 1 belongs to depth d, and the length of the list is itself used as the
// depth of the full run, so the counts must start at depth 1 and leave no gap.
struct PerftCase {
  const char* fen;
  std::vector<uint64_t> counts;  // depth 1, 2, ...
};

const PerftCase published[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     {20, 400, 8902, 197281, 4865609, 119060324}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
     {48, 2039, 97862, 4085603, 193690690}},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624, 11030083}},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333, 15833292}},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487, 89941194}},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {46, 2079, 89890, 3894594, 164075551}},
};

// Only tests that call the engine inside this process need the fixture. The PerftDeep and
// PerftTool tests run the built binary as a separate process and use plain TEST.
class Perft : public EngineTest {};

// Shallow counts with the position checker on after every make and unmake.
TEST_F(Perft, PublishedCountsShallow) {
  for (const PerftCase& c : published) {
    ASSERT_EQ(parse_fen(c.fen), 1) << c.fen;
    // Stops at the first count of 300000 or more. The starting position is checked to depth 4
    // (197281), since 4865609 at depth 5 ends the loop.
    for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] < 300000; d++)
      EXPECT_EQ(perft(static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
  }
}

// Output and exit status of the built engine run with the given arguments.
struct ToolRun {
  std::string out;
  // Exit code of the process, or -1 if it could not be started or did not exit normally.
  int status;
};
ToolRun run_engine(const std::string& args) {
  ToolRun r{"", -1};
  // The shell splits the arguments at spaces, and 2>&1 folds error output into the same pipe so
  // that tests can search the messages too.
  FILE* p = popen((std::string(ZQ_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output is read to its end first, so the process is not left blocked on a full pipe while
  // pclose waits for it.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The leading newline ties the match to the start of a line, and 8 is the length of the whole
// pattern with that newline. Gives 0 when there is no such line.
uint64_t nodes_line(const std::string& out) {
  size_t at = out.find("\nNodes: ");
  if (at == std::string::npos) return 0;
  return std::stoull(out.substr(at + 8));
}

// The full published depths, on the Release binary (the test binary's checked
// engine is too slow for them). The six runs go side by side.
TEST(PerftDeep, PublishedCountsFullDepth) {
  // Every process is started before the first is read, which is what makes them overlap. The
  // results are then collected in the order of the published table, so index i means the same
  // position in both.
  std::vector<FILE*> runs;
  for (const PerftCase& c : published) {
    std::string cmd = std::string(ZQ_BINARY) + " perft " + std::to_string(c.counts.size()) + " " + c.fen;
    runs.push_back(popen(cmd.c_str(), "r"));
  }
  for (size_t i = 0; i < runs.size(); i++) {
    ASSERT_NE(runs[i], nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, runs[i])) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(runs[i]), 0);
    EXPECT_EQ(nodes_line(out), published[i].counts.back()) << published[i].fen;
  }
}

TEST(PerftTool, PrintsEachRootMoveThenTotals) {
  // The counts can be checked by hand: five king moves with 5 replies each give 25, the promotions
  // give 3 + 3 + 5 + 4 = 15, together 40. The new queen takes d8 and f8 from the black king, the
  // knight only d7.
  ToolRun r = run_engine("perft 2 4k3/1P6/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(r.status, 0);
  // Promotions in coordinate text, one move a line, then the totals.
  // In generation order: the king (e1 comes first in White's scan), then
  // the pawn's four promotions, queen to knight.
  EXPECT_EQ(r.out.find("e1f1: 5\ne1d1: 5\ne1d2: 5\ne1e2: 5\ne1f2: 5\n"
                       "b7b8q: 3\nb7b8r: 3\nb7b8b: 5\nb7b8n: 4\n\nNodes: 40\n"),
            0u)
      << r.out;
  EXPECT_EQ(nodes_line(r.out), 40u);
  EXPECT_NE(r.out.find("\nTime: "), std::string::npos);
  EXPECT_NE(r.out.find("\nNPS: "), std::string::npos);
}

// Covers a missing depth, both values just outside the range, trailing text and a sign, then
// unusable positions. Each must exit with 2, say why, and print no node count.
TEST(PerftTool, RefusesBadArguments) {
  struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"perft", "a depth from 1 to 20"},
      {"perft 0", "a depth from 1 to 20"},
      {"perft 21", "a depth from 1 to 20"},
      {"perft 3x", "a depth from 1 to 20"},
      {"perft -1", "a depth from 1 to 20"},
      {"perft 2 8/8/8/8/8/8/8/8 w - -", "the FEN of a position the engine can hold"},
      {"perft 2 4k3/8/8/8/8/8/8/3KK3 w - -", "the FEN of a position the engine can hold"},
  };
  for (const auto& c : cases) {
    ToolRun r = run_engine(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(r.out.find("Nodes:"), std::string::npos) << c.args;
  }
}

// One position of the peer fixture: FEN, depth, and the count below every
// legal root move.
struct PeerCase {
  std::string fen;
  int depth;
  uint64_t total;
  // Keyed by coordinate text, so the comparison does not depend on the order of generation.
  std::map<std::string, uint64_t> moves;
};

// A line such as "FEN ;D2 40 ;e1f1 5 ;e1d1 5" splits at " ;" into the position, a one-letter
// prefix with depth and total, and one field for each move. A file that cannot be opened gives an
// empty list, which the caller's minimum of 50 cases catches.
std::vector<PeerCase> read_peer_fixture() {
  std::vector<PeerCase> cases;
  std::ifstream in(std::string(ZQ_TEST_DATA) + "/perft_peer.epd");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = line.find(" ;", start)) != std::string::npos; start = at + 2)
      fields.push_back(line.substr(start, at - start));
    // The last field has no separator after it, so the loop above leaves it over.
    fields.push_back(line.substr(start));
    PeerCase c;
    c.fen = fields[0];
    std::istringstream head(fields[1]);
    char d;
    head >> d >> c.depth >> c.total;
    for (size_t i = 2; i < fields.size(); i++) {
      std::istringstream f(fields[i]);
      std::string move;
      uint64_t n;
      f >> move >> n;
      c.moves[move] = n;
    }
    cases.push_back(c);
  }
  return cases;
}

TEST_F(Perft, PerMoveCountsAgreeWithPeerEngine) {
  const std::vector<PeerCase> cases = read_peer_fixture();
  ASSERT_GE(cases.size(), 50u) << "fixture " << ZQ_TEST_DATA << "/perft_peer.epd";
  int with_ep = 0, with_promotion = 0, with_castling = 0, partial_rights = 0;
  for (const PeerCase& c : cases) {
    ASSERT_EQ(parse_fen(c.fen.c_str()), 1) << c.fen;
    std::map<std::string, uint64_t> ours;
    uint64_t total = 0;
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    for (int i = move_start[0]; i < move_start[1]; i++) {
      const Move m = move_list[i];
      make_move(i);
      // Generated moves may leave the king in check, so legality is tested after the move is made.
      // The move is taken back in either case.
      if (move_was_legal()) {
        uint64_t n = perft(c.depth - 1);
        ours[coordinate_text(i)] = n;
        total += n;
        // Each flag adds 0 or 1 for a legal root move, so one pawn with four promotions adds 4.
        with_ep += m.ep_capture != 0;
        with_promotion += m.promotion != 0;
        with_castling += m.castling != 0;
      }
      unmake_move();
    }
    // Comparing whole maps catches a missing move and an extra one as well as a wrong count.
    EXPECT_EQ(ours, c.moves) << c.fen << " depth " << c.depth;
    EXPECT_EQ(total, c.total) << c.fen;
    std::istringstream f(c.fen);
    std::string placement, colour, rights;
    f >> placement >> colour >> rights;
    // Counts positions where some castling rights are left but not all four.
    partial_rights += rights != "-" && rights != "KQkq";
  }
  // The fixture covers the special moves at the root.
  EXPECT_GE(with_ep, 10);
  EXPECT_GE(with_promotion, 10);
  EXPECT_GE(with_castling, 10);
  EXPECT_GE(partial_rights, 10);
}

}  // namespace
}  // namespace zq
