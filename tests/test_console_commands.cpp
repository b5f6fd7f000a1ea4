// Console commands in-process: sequences that once left the position
// inconsistent. The checked engine aborts on any inconsistency.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "search/limits.h"
#include "tests/engine_fixture.h"
#include "console/console.h"

namespace zq {
namespace {

bool no_more_lines(char*, size_t) { return false; }

class ConsoleCommands : public EngineTest {
 protected:
  void run(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "%s", l.c_str());
      ASSERT_EQ(console_command(buf, no_more_lines), CONSOLE_CONTINUE) << l;
    }
  }
};

// "C" between a move and its take-back: the take-back restores the mover's
// colour from the board, and the key matches the position again.
TEST_F(ConsoleCommands, ChangeSideThenTakeBack) {
  const uint64_t start_key = hash_key;
  run({"DOS", "e2e4", "e7e5", "C", "R", "R"});
  uint64_t key = hash_key;
  compute_hash_key();
  EXPECT_EQ(key, hash_key);
  // One move is left on the record (R needs two), White's e-pawn on e4.
  EXPECT_EQ(game_ply, 1);
  EXPECT_EQ(board[E4], PAWN);
  EXPECT_EQ(board[E7], -PAWN);
  EXPECT_EQ(side, BLACK);
  EXPECT_NE(start_key, hash_key);
}

// "C" drops an en-passant square that only the other side could use, and
// the key follows the new side.
TEST_F(ConsoleCommands, ChangeSideKeepsTheKeyExact) {
  run({"DOS", "e2e4", "C"});
  EXPECT_EQ(side, WHITE);
  EXPECT_EQ(ep_square, 0);
  uint64_t key = hash_key;
  compute_hash_key();
  EXPECT_EQ(key, hash_key);
  run({"d2d4", "e7e5"});
  EXPECT_EQ(board[E5], -PAWN);
}

// The level dialogue with numbers beyond what a budget or a depth can hold:
// they are clamped, never overflowed.
TEST_F(ConsoleCommands, LevelNumbersOutOfRange) {
  struct Case {
    std::vector<std::string> answers;  // lines the dialogue reads
    int budget_ms;
    int depth;
  };
  const Case cases[] = {
      {{"99999999"}, NO_TIME_LIMIT / 1000 * 1000, 60},
      {{"-5", "3"}, 3000, 60},  // no level: asked again
      {{"0"}, 0, 60},
      {{"13", "99999999999"}, NO_TIME_LIMIT, 60},
      {{"13", "-7", "0"}, NO_TIME_LIMIT, 0},
  };
  for (const Case& c : cases) {
    static std::vector<std::string> pending;
    pending = c.answers;
    auto answer = [](char* buf, size_t size) {
      if (pending.empty()) return false;
      std::snprintf(buf, size, "%s", pending.front().c_str());
      pending.erase(pending.begin());
      return true;
    };
    max_depth = 60;
    char line[80] = "N";
    testing::internal::CaptureStdout();
    EXPECT_EQ(console_command(line, answer), CONSOLE_CONTINUE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(time_limit_ms, c.budget_ms) << c.answers.back();
    EXPECT_EQ(max_depth, c.depth) << c.answers.back();
  }
}

}  // namespace
}  // namespace zq
