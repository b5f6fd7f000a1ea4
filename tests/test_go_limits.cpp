// The limits of a search from a UCI "go" line and from the console's and
// CECP's settings: the two pure makers, from words and numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position.h"
#include "protocol/search_limits.h"

namespace zq {
namespace {

const GoContext white_first{WHITE, 0, 0, 1, 0};  // White to move at the start, no overhead

struct GoRow {
  const char* go;       // the words behind "go"
  int depth;            // limits afterwards
  int time_limit_ms;
  int moves_to_go;
  bool hard_deadline;
  unsigned nodes;
  bool analyse;
  bool ponder;
  int ponder_hit_ms;
};

constexpr int NONE = NO_TIME_LIMIT;

const GoRow go_rows[] = {
    {"", 60, NONE, 20, false, 0, true, false, NONE},
    {"infinite", 60, NONE, 20, false, 0, true, false, NONE},
    {"depth 7", 7, NONE, 20, false, 0, false, false, NONE},
    {"depth 0", 1, NONE, 20, false, 0, false, false, NONE},
    {"depth 99", 60, NONE, 20, false, 0, false, false, NONE},
    {"mate 3", 6, NONE, 20, false, 0, false, false, NONE},
    {"mate 40", 60, NONE, 20, false, 0, false, false, NONE},
    {"nodes 5000", 60, NONE, 20, false, 5000, false, false, NONE},
    {"movetime 250", 60, 250, 20, true, 0, false, false, 250},
    // No time to spend: one ply without a clock, so that the move is searched.
    {"movetime 0", 1, NONE, 20, false, 0, false, false, NONE},
    {"wtime 0 btime 0", 1, NONE, 20, false, 0, false, false, NONE},
    // The clock rule: a twentieth when ahead of the opponent, the increment
    // on top, a control's moves counted from movestogo.
    {"wtime 6000 btime 3000", 60, 300, 20, false, 0, false, false, 300},
    {"wtime 10000 btime 10000 movestogo 10", 60, 1000, 10, false, 0, false, false, 1000},
    {"btime 1 wtime 10000 movestogo 10 binc 5 winc 0", 60, 1000, 10, false, 0, false, false, 1000},
    // Without the opponent's clock it counts as level.
    {"wtime 60000", 60, 3000, 20, false, 0, false, false, 3000},
    // Only the side to move's clock counts.
    {"btime 60000", 60, NONE, 20, false, 0, true, false, NONE},
    // A ponder search has no deadline until the hit, then the budget.
    {"ponder wtime 60000 btime 60000", 60, NONE, 20, false, 0, true, true, 3000},
    {"wtime 60000 ponder btime 60000", 60, NONE, 20, false, 0, true, true, 3000},
    // Words in any order; a depth with a clock obeys both.
    {"depth 5 wtime 6000 btime 3000", 5, 300, 20, false, 0, false, false, 300},
    {"btime 3000 wtime 6000 depth 5", 5, 300, 20, false, 0, false, false, 300},
    {"infinite depth 3", 3, NONE, 20, false, 0, true, false, NONE},
};

TEST(GoLimits, EveryWordOfTheGoLine) {
  for (const GoRow& r : go_rows) {
    const GoWords w = parse_go(r.go);
    EXPECT_TRUE(w.notes.empty()) << r.go << ": " << (w.notes.empty() ? "" : w.notes[0]);
    const SearchLimits l = go_limits(w, white_first);
    EXPECT_EQ(l.depth, r.depth) << r.go;
    EXPECT_EQ(l.time_limit_ms, r.time_limit_ms) << r.go;
    EXPECT_EQ(l.moves_to_go, r.moves_to_go) << r.go;
    EXPECT_EQ(l.hard_deadline, r.hard_deadline) << r.go;
    EXPECT_EQ(l.nodes, r.nodes) << r.go;
    EXPECT_EQ(l.analyse, r.analyse) << r.go;
    EXPECT_EQ(l.ponder, r.ponder) << r.go;
    EXPECT_EQ(l.ponder_hit_ms, r.ponder_hit_ms) << r.go;
    EXPECT_EQ(l.filter_count, 0) << r.go;
  }
}

TEST(GoLimits, BadNumbersAndUnknownWordsAreNoted) {
  struct Row {
    const char* go;
    std::vector<std::string> notes;
    long long depth;  // the words read
    long long wtime;
  };
  const Row rows[] = {
      {"depth", {"go depth needs a number"}, 0, -1},
      {"depth x", {"go depth needs a number", "go: unknown word x"}, 0, -1},
      {"depth -3", {"go depth needs a number", "go: unknown word -3"}, 0, -1},
      {"depth 5x", {"go depth needs a number", "go: unknown word 5x"}, 0, -1},
      // The keyword behind a missing number is read as a keyword.
      {"wtime depth 4", {"go wtime needs a number"}, 4, 0},
      {"frobnicate depth 4", {"go: unknown word frobnicate"}, 4, -1},
      {"depth 99999999999999999999", {"go depth needs a number", "go: unknown word 99999999999999999999"}, 0, -1},
      // A refused number leaves a number given before it, and a later one counts.
      {"depth 7 depth -3", {"go depth needs a number", "go: unknown word -3"}, 7, -1},
      {"depth -3 depth 7", {"go depth needs a number", "go: unknown word -3"}, 7, -1},
      {"wtime 500 depth 2 wtime", {"go wtime needs a number"}, 2, 500},
  };
  for (const Row& r : rows) {
    const GoWords w = parse_go(r.go);
    EXPECT_EQ(w.notes, r.notes) << r.go;
    EXPECT_EQ(w.depth, r.depth) << r.go;
    EXPECT_EQ(w.wtime, r.wtime) << r.go;
  }
}

TEST(GoLimits, SearchMovesRunUpToTheNextNumberedWord) {
  const GoWords w = parse_go("searchmoves e2e4 d2d4 infinite g1f3 depth 5 h2h4");
  EXPECT_EQ(w.moves, (std::vector<std::string>{"e2e4", "d2d4", "g1f3"}));
  EXPECT_TRUE(w.infinite);
  EXPECT_EQ(w.depth, 5);
  EXPECT_EQ(w.notes, std::vector<std::string>{"go: unknown word h2h4"});
  EXPECT_EQ(parse_go("depth 2 searchmoves e7e8n").moves, std::vector<std::string>{"e7e8n"});
}

TEST(GoLimits, TheSideToMoveAndTheContextCount) {
  const GoWords w = parse_go("wtime 60000 btime 6000");
  // Black to move reads its own clock, behind White's: a thirtieth.
  EXPECT_EQ(go_limits(w, GoContext{BLACK, 1, 0, 1, 0}).time_limit_ms, 200);
  // The overhead comes off the clock before the rule: a twentieth of 40 s.
  EXPECT_EQ(go_limits(w, GoContext{WHITE, 0, 20000, 1, 0}).time_limit_ms, 2000);
  const SearchLimits l = go_limits(parse_go("depth 3"), GoContext{WHITE, 0, 0, 4, 1800});
  EXPECT_EQ(l.lines, 4);
  EXPECT_EQ(l.strength_elo, 1800);
}

TEST(GoLimits, SettingsOfTheConsoleAndCecp) {
  const SearchLimits l = settings_limits(PlaySettings{9, 4000, 12, false, true, 1600, 0});
  EXPECT_EQ(l.depth, 9);
  EXPECT_EQ(l.time_limit_ms, 4000);
  EXPECT_EQ(l.moves_to_go, 12);
  EXPECT_FALSE(l.analyse);
  EXPECT_TRUE(l.ponder);
  EXPECT_FALSE(l.hard_deadline);
  EXPECT_EQ(l.nodes, 0u);
  EXPECT_EQ(l.lines, 1);
  EXPECT_EQ(l.strength_elo, 1600);
  EXPECT_TRUE(settings_limits(PlaySettings{60, NONE, 20, true, false, 0, 0}).analyse);
}

}  // namespace
}  // namespace zq
