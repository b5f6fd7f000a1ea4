// Console commands in-process: sequences that once left the position
// inconsistent. The checked engine aborts on any inconsistency.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/init.h"
#include "core/position.h"
#include "tests/engine_fixture.h"
#include "ui/console.h"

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

}  // namespace
}  // namespace zq
