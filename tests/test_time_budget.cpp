// The budget rule and the deadline rule on their own, from numbers.
#include <gtest/gtest.h>

#include "core/position.h"
#include "search/time_budget.h"

namespace zq {
namespace {

struct BudgetRow {
  const char* what;
  ClockState clock;  // own, opponent, increment, moves per control, control end, game ply, engine side
  int limit_ms;
  int moves_to_go;  // -1 in sudden death: not counted
  int control_end;
};

const BudgetRow budget_rows[] = {
    {"sudden death, ahead: a twentieth", {60000, 30000, 0, 0, 0, 0, BLACK}, 3000, -1, 0},
    {"sudden death, behind: a thirtieth", {60000, 90000, 0, 0, 0, 0, BLACK}, 2000, -1, 0},
    {"level clocks: a twentieth", {60000, 60000, 0, 0, 0, 0, WHITE}, 3000, -1, 0},
    {"half the increment on top", {300000, 300000, 3000, 0, 0, 0, BLACK}, 16500, -1, 0},
    {"the increment is not spent before it is earned", {1000, 0, 10000, 0, 0, 0, BLACK}, 500, -1, 0},
    {"40 moves, White's first: a thirtieth at most", {300000, 0, 0, 40, 40, 0, WHITE}, 10000, 39, 40},
    {"40 moves, Black's first", {300000, 0, 0, 40, 40, 1, BLACK}, 10000, 40, 40},
    {"20 moves to go: a twentieth", {300000, 0, 0, 40, 40, 38, WHITE}, 15000, 20, 40},
    {"at the control: the next one, less a tenth", {300000, 0, 0, 40, 40, 78, WHITE}, 300000 / 36, 40, 80},
    {"two to go: the clock less the reserve, halved", {5000, 0, 0, 40, 40, 74, WHITE}, 2000, 2, 40},
    {"three to go", {7000, 0, 0, 40, 40, 72, WHITE}, 2000, 3, 40},
    {"four to go: a quarter", {8000, 0, 0, 40, 40, 70, WHITE}, 2000, 4, 40},
    {"last move, clock below two reserves: half of it", {500, 0, 0, 40, 40, 76, WHITE}, 250, 1, 40},
    {"last move, empty clock", {0, 0, 0, 40, 40, 76, WHITE}, 1, 1, 40},
    {"overdrawn clock", {-300, 0, 0, 0, 0, 0, BLACK}, 1, -1, 0},
    {"a control passed unseen counts into the next", {300000, 0, 0, 40, 40, 100, BLACK}, 10000, 30, 80},
    {"a raised control end stays", {300000, 0, 0, 40, 80, 80, WHITE}, 10000, 39, 80},
    {"UCI movestogo 10 as a control ending 10 moves on", {100000, 0, 0, 21, 21, 20, WHITE}, 10000, 10, 21},
};

TEST(TimeBudget, BudgetsOfTheClockRule) {
  for (const BudgetRow& r : budget_rows) {
    SCOPED_TRACE(r.what);
    const TimeBudget b = time_budget(r.clock);
    EXPECT_EQ(b.limit_ms, r.limit_ms);
    EXPECT_EQ(b.counts_moves, r.moves_to_go >= 0);
    if (r.moves_to_go >= 0) {
      EXPECT_EQ(b.moves_to_go, r.moves_to_go);
    }
    EXPECT_EQ(b.control_end, r.control_end);
  }
}

struct DeadlineRow {
  const char* what;
  int64_t now;  // deadline at 1000, budget 1000
  bool pondering;
  int moves_to_go;
  bool first_root_move;
  bool unstable;
  bool stops;
};

const DeadlineRow deadline_rows[] = {
    {"ponder: within three budgets", 2999, true, 20, false, false, false},
    {"ponder: three budgets spent", 3000, true, 20, true, false, true},
    {"near a control: at once", 1000, false, 4, false, true, true},
    {"best move stands: at once", 1000, false, 20, true, false, true},
    {"first move, best move unstable: a second budget", 1999, false, 20, true, true, false},
    {"an alternative is searched: a second budget", 1999, false, 20, false, false, false},
    {"second budget spent", 2000, false, 20, false, false, true},
};

TEST(TimeBudget, DeadlineRule) {
  for (const DeadlineRow& r : deadline_rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(deadline_stop(r.now, 1000, 1000, r.pondering, r.moves_to_go, r.first_root_move, r.unstable), r.stops);
  }
}


struct StrongRow {
  const char* what;
  ClockState clock;  // own, opponent, increment, moves per control, control end, game ply, engine side
  int limit_ms;
  int hard_ms;
  int moves_to_go;  // -1 in sudden death
  int control_end;
};

// The clock keeps its reserve (a fifth, at most a second); the aim shares
// what is left and three quarters of the increments to come over the moves
// ahead; the hard limit is five aims, at most three tenths of what may be
// spent (all but a tenth of it on a control's last move).
const StrongRow strong_rows[] = {
    {"10 s + 0.1 s, first move: 35 moves ahead", {10000, 10000, 100, 0, 0, 0, WHITE}, 330, 1650, -1, 0},
    {"sudden death late: 20 moves ahead, hard at three tenths", {2000, 2000, 100, 0, 0, 100, WHITE}, 151, 480, -1, 0},
    {"low clock: the increment does not lift the hard limit", {300, 300, 100, 0, 0, 100, WHITE}, 72, 72, -1, 0},
    {"40 moves in 60 s, White's first", {60000, 60000, 0, 40, 40, 0, WHITE}, 1512, 7560, 39, 40},
    {"last move of the control: all but a tenth", {1500, 0, 0, 40, 40, 76, WHITE}, 1080, 1080, 1, 40},
    {"two to go: at most nine twentieths", {3000, 0, 0, 40, 40, 74, WHITE}, 1080, 1080, 2, 40},
    {"at the control: the next one", {60000, 0, 0, 40, 40, 78, WHITE}, 1475, 7375, 40, 80},
    {"UCI movestogo 10", {100000, 0, 0, 21, 21, 20, WHITE}, 9900, 29700, 10, 21},
    {"empty clock", {0, 0, 0, 0, 0, 0, BLACK}, 1, 1, -1, 0},
    {"overdrawn clock with increment", {-300, 0, 1000, 0, 0, 0, BLACK}, 1, 1, -1, 0},
};

TEST(TimeBudget, StrongBudgets) {
  for (const StrongRow& r : strong_rows) {
    SCOPED_TRACE(r.what);
    const TimeBudget b = strong_time_budget(r.clock);
    EXPECT_EQ(b.limit_ms, r.limit_ms);
    EXPECT_EQ(b.hard_ms, r.hard_ms);
    EXPECT_LE(b.hard_ms, r.clock.own_ms > 1 ? r.clock.own_ms : 1);
    EXPECT_EQ(b.counts_moves, r.moves_to_go >= 0);
    if (r.moves_to_go >= 0) {
      EXPECT_EQ(b.moves_to_go, r.moves_to_go);
    }
    EXPECT_EQ(b.control_end, r.control_end);
  }
}

TEST(TimeBudget, StrongScale) {
  struct Row {
    const char* what;
    int changes, stable, fall, scale;
  } rows[] = {
      {"nothing happened", 0, 0, 0, 1000},
      {"one new best move", 1, 0, 0, 1400},
      {"two", 2, 0, 0, 1800},
      {"many: at most two and a half", 10, 0, 0, 2500},
      {"score fell 40", 0, 0, 40, 1200},
      {"a collapse: at most 1.8", 0, 0, 500, 1800},
      {"a rising score changes nothing", 0, 0, -50, 1000},
      {"stable three iterations", 0, 3, 0, 800},
      {"stable six", 0, 6, 0, 650},
      {"stable nine", 0, 9, 0, 550},
      {"new best move and a falling score", 1, 0, 40, 1680},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(strong_time_scale(r.changes, r.stable, r.fall), r.scale);
  }
}

TEST(TimeBudget, ExactMoveTimeStop) {
  EXPECT_EQ(exact_stop_ms(1000), 947);
  EXPECT_EQ(exact_stop_ms(100), 77);
  EXPECT_EQ(exact_stop_ms(10000), 9850);  // the margin is at most 150 ms
  EXPECT_EQ(exact_stop_ms(30), 15);       // at least half the time is searched
  EXPECT_EQ(exact_stop_ms(1), 1);
}


// The longest a search may run, as --debug-budget announces it: where the
// deadline rule stops every search at the latest.
TEST(TimeBudget, LongestSearch) {
  const struct {
    int to_go;
    bool ponder, hard;
    int longest;
  } rows[] = {{20, false, false, 2000}, {5, false, false, 2000}, {4, false, false, 1000},
              {20, true, false, 3000},  {20, false, true, 1000}};
  for (const auto& r : rows) {
    EXPECT_EQ(longest_search_ms(1000, r.to_go, r.ponder, r.hard), r.longest) << r.to_go << r.ponder << r.hard;
    if (r.hard) continue;
    // An alternative in an unstable search runs to the longest and no further.
    if (r.longest > 1000) {
      EXPECT_FALSE(deadline_stop(r.longest - 1, 1000, 1000, r.ponder, r.to_go, false, true));
    }
    EXPECT_TRUE(deadline_stop(r.longest, 1000, 1000, r.ponder, r.to_go, false, true));
  }
}

}  // namespace
}  // namespace zq
