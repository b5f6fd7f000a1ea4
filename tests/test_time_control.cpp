// The protocol's clock commands and the budget they give, checked on the
// computed values in-process.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/game_settings.h"
#include "core/position.h"
#include "tests/engine_fixture.h"
#include "protocol/time_control.h"

namespace zq {
namespace {

class TimeControl : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    reset_time_control();
  }
  void TearDown() override {
    game_ply = 0;
    reset_time_control();
  }
};

struct BudgetCase {
  const char* what;
  std::vector<const char*> lines;  // level / otim before the clock
  int engine_colour;
  int record;  // game_ply when "time" arrives
  const char* time_line;
  int budget_ms;
  int moves_left;  // moves_to_go afterwards, -1: not checked
};

const BudgetCase budget_cases[] = {
    {"no control, ahead on the clock", {"otim 3000"}, BLACK, 0, "time 6000", 3000, -1},
    {"no control, behind on the clock", {"otim 9000"}, BLACK, 0, "time 6000", 2000, -1},
    {"increment only", {"level 0 5 3", "otim 30000"}, BLACK, 0, "time 30000", 16500, -1},
    {"40 moves, white, first move", {"level 40 5 0"}, WHITE, 0, "time 30000", 10000, 39},
    {"40 moves, white, 40th move", {"level 40 5 0"}, WHITE, 78, "time 30000", 300000 / 36, 40},
    {"two moves to go", {"level 40 5 0"}, WHITE, 74, "time 500", 2000, 2},
    {"base as minutes:seconds keeps the increment", {"level 0 2:30 5", "otim 0"}, BLACK, 0, "time 6000", 3000 + 2500, -1},
    {"fractional increment in milliseconds", {"level 0 1 0.5", "otim 0"}, BLACK, 0, "time 6000", 3000 + 250, -1},
    // Below the one-second reserve at the control's last move: half the clock.
    {"last move, clock below the reserve", {"level 40 1 0"}, WHITE, 76, "time 50", 250, 1},
    {"last move, clock empty", {"level 40 1 0"}, WHITE, 76, "time 0", 1, 1},
    {"overdrawn clock", {}, BLACK, 0, "time -30", 1, -1},
    {"unreadable clock", {}, BLACK, 0, "time abc", 1, -1},
    // The increment cannot be spent before it is earned.
    {"increment above the clock", {"level 0 1 10", "otim 0"}, BLACK, 0, "time 100", 500, -1},
    // A control passed while the engine did not move: counted into the next.
    {"control passed unseen", {"level 40 5 0"}, BLACK, 100, "time 30000", 10000, 30},
    {"garbled level counts as none", {"level x y z", "otim 3000"}, BLACK, 0, "time 6000", 3000, -1},
    {"negative increment counts as 0", {"level 0 5 -3", "otim 3000"}, BLACK, 0, "time 6000", 3000, -1},
};

TEST_F(TimeControl, BudgetFromTheClock) {
  for (const BudgetCase& c : budget_cases) {
    SCOPED_TRACE(c.what);
    reset_time_control();
    moves_to_go = 20;
    for (const char* line : c.lines) {
      if (line[0] == 'l')
        protocol_level(line);
      else
        protocol_otim(line);
    }
    engine_side = c.engine_colour;
    game_ply = c.record;
    protocol_time(c.time_line);
    EXPECT_EQ(time_limit_ms, c.budget_ms);
    if (c.moves_left >= 0) {
      EXPECT_EQ(moves_to_go, c.moves_left);
    }
  }
}

TEST_F(TimeControl, ControlReachedRaisesTheCount) {
  protocol_level("level 40 5 0");
  engine_side = WHITE;
  game_ply = 78;
  protocol_time("time 30000");
  EXPECT_EQ(protocol_mps, 80);
  EXPECT_EQ(level_mps, 40);
  // The clock read, 300 s, at the control: the next control's moves, less a
  // tenth.
  EXPECT_EQ(time_limit_ms, 300000 / 36);
  // The next move counts in the second control.
  game_ply = 80;
  protocol_time("time 30000");
  EXPECT_EQ(moves_to_go, 39);
  EXPECT_EQ(time_limit_ms, 10000);
}

struct LevelCase {
  const char* line;
  int mps;
  int increment_ms;
};

const LevelCase level_cases[] = {
    {"level 40 5 0", 40, 0},       {"level 0 5 3", 0, 3000},    {"level 0 2:30 5", 0, 5000},
    {"level 40 0:30 0.5", 40, 500}, {"level 0 1 2.25", 0, 2250}, {"level 0 1 .5", 0, 500},
    {"level 40", 40, 0},            {"level", 0, 0},             {"level 40 5", 40, 0},
    {"level -5 5 -3", 0, 0},        {"level 12x 5 1", 12, 1000}, {"level 0 5 abc", 0, 0},
    {"level 0 5 3000300", 0, 1000000000},  // a huge increment is clamped, not overflowed
};

TEST_F(TimeControl, LevelReadsBothBaseFormsAndTheIncrement) {
  for (const LevelCase& c : level_cases) {
    SCOPED_TRACE(c.line);
    reset_time_control();
    protocol_level(c.line);
    EXPECT_EQ(level_mps, c.mps);
    EXPECT_EQ(protocol_mps, c.mps);
    EXPECT_EQ(protocol_increment_ms, c.increment_ms);
  }
}

TEST_F(TimeControl, OpponentClockInMilliseconds) {
  const std::pair<const char*, int> cases[] = {
      {"otim 3000", 30000}, {"otim", 0}, {"otim xyz", 0}, {"otim -20", -200}, {"otim 99999999999", 2000000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    protocol_otim(c.first);
    EXPECT_EQ(opponent_time_ms, c.second);
  }
}

TEST_F(TimeControl, NumbersReadAsZeroWhenUnreadable) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},  {"   12", 12}, {"-3", -3}, {"abc", 0}, {"12abc", 12}, {"99999999999", INT_MAX}, {"\t7 8", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const char* p = c.first;
    EXPECT_EQ(protocol_number(&p), c.second);
  }
  const char* p = "5 abc 9";
  EXPECT_EQ(protocol_number(&p), 5);
  EXPECT_EQ(protocol_number(&p), 0);
  EXPECT_EQ(protocol_number(&p), 9);
  EXPECT_EQ(*p, 0);
}

}  // namespace
}  // namespace zq
