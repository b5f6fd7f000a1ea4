// The UCI options analysts, players and bot bridges set: several lines,
// a limited root, time kept for the transport, and a weaker engine.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/session.h"
#include "tests/test_uci_session.h"

namespace {

using zq_test::Session;

using zq_test::Uci;

long long now_ms() { return zq_test::uci_clock_ms(); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The word after key in line, or "".
std::string word_after(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + " ");
  if (at == std::string::npos) return "";
  const size_t start = at + key.size() + 2;
  return line.substr(start, line.find(' ', start) - start);
}

TEST(UciOptions, HandshakeListsTheOptions) {
  Session s(Session::PIPES);
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  for (const char* option : {"option name MultiPV type spin default 1 min 1 max 64\n",
                             "option name Move Overhead type spin default 0 min 0 max 5000\n",
                             "option name UCI_LimitStrength type check default false\n",
                             "option name UCI_Elo type spin default 1320 min 1320 max 2400\n"})
    EXPECT_NE(s.output().find(option), std::string::npos) << option;
}

TEST(UciOptions, MultiPvGivesDistinctLinesBestFirst) {
  Uci u;
  u.set("MultiPV", "3");
  u.s.send("position startpos moves e2e4 e7e5 g1f3");
  const std::vector<std::string> out = lines_of(u.search("go depth 10"));
  std::vector<std::string> first_moves(4);
  std::vector<int> scores(4);
  for (const std::string& l : out) {
    if (l.rfind("info depth 10 ", 0) != 0) continue;
    const int k = std::stoi(word_after(l, "multipv"));
    ASSERT_TRUE(k >= 1 && k <= 3) << l;
    first_moves[k] = word_after(l, "pv");
    scores[k] = std::stoi(word_after(l, "cp"));
  }
  const std::set<std::string> distinct(first_moves.begin() + 1, first_moves.end());
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_GE(scores[1], scores[2]);
  EXPECT_GE(scores[2], scores[3]);
  EXPECT_EQ(word_after(" " + out.back() + " ", "bestmove"), first_moves[1]) << out.back();
}

TEST(UciOptions, MultiPvWithFewerMovesShowsEveryMove) {
  Uci u;
  u.set("MultiPV", "5");
  // Two legal moves: the king's two squares.
  u.s.send("position fen 7k/8/8/8/8/8/r7/K7 w - - 0 1");
  const std::string out = u.search("go depth 4");
  EXPECT_NE(out.find("multipv 2 "), std::string::npos) << out;
  EXPECT_EQ(out.find("multipv 3 "), std::string::npos) << out;
}

TEST(UciOptions, SearchMovesLimitsTheRoot) {
  Uci u;
  u.s.send("position startpos");
  const std::string out = u.search("go depth 6 searchmoves a2a3 h2h4 e2e5");
  EXPECT_NE(out.find("info string searchmoves: e2e5 is not a legal move here, skipped\n"), std::string::npos) << out;
  const std::string best = word_after(" " + lines_of(out).back() + " ", "bestmove");
  EXPECT_TRUE(best == "a2a3" || best == "h2h4") << out;
  // The next search has every move again.
  u.s.send("position startpos");
  const std::string again = u.search("go depth 6");
  EXPECT_NE(again.find("bestmove "), std::string::npos);
}

// Budget of the move a search announced with --debug-budget, or -1.
int announced_budget(const std::string& out) {
  const size_t at = out.find("info string budget ");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 19));
}

TEST(UciOptions, MoveOverheadKeepsTimeForTheTransport) {
  Session s(Session::PIPES, "--debug-budget");
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  const std::string position = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
  const std::string go = "go wtime 5000 btime 5000 movestogo 1";
  s.mark();
  s.send(position);
  s.send(go);
  // The budget is announced before the search: the search itself can stop.
  ASSERT_TRUE(s.wait_for("info string budget ", 15000));
  s.send("stop");
  ASSERT_TRUE(s.wait_for("bestmove", 15000));
  const int full = announced_budget(s.since_mark());
  s.mark();
  s.send("setoption name Move Overhead value 2000");
  s.send(position);
  const long long start = now_ms();
  s.send(go);
  ASSERT_TRUE(s.wait_for("bestmove", 15000));
  EXPECT_LT(now_ms() - start, 3000);
  const int kept = announced_budget(s.since_mark());
  // The last move before the control: the budget is the clock less the
  // overhead, where it was the clock less a margin.
  EXPECT_GT(full, 3000);
  EXPECT_LE(kept, 2000);
  EXPECT_GT(kept, 0);
}

// The limited move waits for half its budget (350 ms on these clocks).
TEST(UciOptions, LowestStrengthPlaysLegalMovesWithinItsBudget) {
  Uci u;
  u.set("UCI_LimitStrength", "true");
  u.set("UCI_Elo", "1320");
  std::string moves = "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6";
  for (int i = 0; i < 6; i++) {
    u.s.send("position startpos moves " + moves);
    const long long start = now_ms();
    const std::string out = u.search("go wtime 6000 btime 6000 winc 100 binc 100");
    EXPECT_LT(now_ms() - start, 2000);
    const std::string best = word_after(" " + lines_of(out).back() + " ", "bestmove");
    moves += " " + best;
    // A move the engine would refuse in a position line is no legal move.
    u.s.mark();
    u.s.send("position startpos moves " + moves);
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok"));
    EXPECT_EQ(u.s.since_mark().find("illegal"), std::string::npos) << moves;
  }
}

// The range starts at 1320: that strength is taken and searches its row's
// budget (no depth 8 in a middle game); 1319 is refused and the strength
// set before it, the top, stays: the engine at full strength reaches depth 8.
TEST(UciOptions, StrengthRangeStartsAt1320) {
  const std::string fen = "position fen r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1";
  Uci u;
  u.set("UCI_LimitStrength", "true");
  u.set("UCI_Elo", "1320");
  u.s.send("isready");
  ASSERT_TRUE(u.s.wait_for("readyok"));
  EXPECT_EQ(u.s.since_mark().find("refused"), std::string::npos) << u.s.since_mark();
  u.s.send(fen);
  const std::string lowest = u.search("go depth 8");
  EXPECT_EQ(lowest.find("info depth 8 "), std::string::npos) << lowest;
  EXPECT_NE(lowest.find("bestmove "), std::string::npos) << lowest;
  u.set("UCI_Elo", "2400");
  u.s.mark();
  u.set("UCI_Elo", "1319");
  u.s.send("isready");
  ASSERT_TRUE(u.s.wait_for("readyok"));
  EXPECT_NE(u.s.since_mark().find(
                "info string UCI_Elo: value \"1319\" refused, a whole number from 1320 to 2400 is needed\n"),
            std::string::npos)
      << u.s.since_mark();
  u.s.send(fen);
  const std::string top = u.search("go depth 8");
  EXPECT_NE(top.find("info depth 8 "), std::string::npos) << top;
}

// The strength limit's upper levels play the strong style, whichever style
// was chosen, and its lower levels the classic; with the limit off the
// chosen style plays again. A fixed-depth search in a fresh engine tells the
// styles apart by its nodes.
TEST(UciOptions, StrengthLimitTopPlaysTheStrongStyle) {
  auto nodes_at_depth_8 = [](const std::vector<std::pair<std::string, std::string>>& settings) {
    Uci u;
    for (const auto& setting : settings) u.set(setting.first, setting.second);
    u.s.send("position fen r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1");
    const std::string out = u.search("go depth 8");
    const size_t at = out.rfind("info depth 8 ");
    return at == std::string::npos ? std::string() : word_after(out.substr(at, out.find('\n', at) - at), "nodes");
  };
  const std::string classic = nodes_at_depth_8({});
  const std::string strong = nodes_at_depth_8({{"Style", "strong"}});
  ASSERT_NE(classic, "");
  ASSERT_NE(strong, classic);
  EXPECT_EQ(nodes_at_depth_8({{"UCI_LimitStrength", "true"}, {"UCI_Elo", "2400"}}), strong)
      << "the top of the limit, classic chosen";
  EXPECT_EQ(nodes_at_depth_8({{"Style", "strong"}, {"UCI_Elo", "2300"}, {"UCI_LimitStrength", "true"},
                              {"UCI_LimitStrength", "false"}, {"Style", "classic"}}),
            classic)
      << "the limit off, classic chosen again";
  EXPECT_EQ(nodes_at_depth_8({{"UCI_LimitStrength", "true"}, {"UCI_Elo", "2300"}, {"UCI_LimitStrength", "false"},
                              {"Style", "strong"}}),
            strong)
      << "the limit off, strong chosen";
}

TEST(UciOptions, RefusedValuesAreSaidAndTheEngineStaysReady) {
  Uci u;
  const struct {
    const char* name;
    const char* value;
    const char* said;
  } cases[] = {
      {"MultiPV", "0", "info string MultiPV: value \"0\" refused, a whole number from 1 to 64 is needed\n"},
      {"MultiPV", "three", "info string MultiPV: value \"three\" refused"},
      {"Move Overhead", "5001", "info string Move Overhead: value \"5001\" refused"},
      {"UCI_Elo", "3000", "info string UCI_Elo: value \"3000\" refused"},
      {"UCI_LimitStrength", "yes", "info string UCI_LimitStrength: value \"yes\" refused, true or false is needed\n"},
      {"Hash", "99999", "info string Hash: value \"99999\" refused, a whole number from 1 to 4096 is needed\n"},
      {"Hash", "0", "info string Hash: value \"0\" refused"},
      {"Hash", "lots", "info string Hash: value \"lots\" refused"},
  };
  for (const auto& c : cases) {
    u.s.mark();
    u.set(c.name, c.value);
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok")) << c.name;
    EXPECT_NE(u.s.since_mark().find(c.said), std::string::npos) << u.s.since_mark();
  }
  // MultiPV kept its value of 1: a search reports no numbered lines.
  u.s.send("position startpos moves e2e4");
  const std::string out = u.search("go depth 4");
  EXPECT_EQ(out.find("multipv"), std::string::npos) << out;
}

}  // namespace
