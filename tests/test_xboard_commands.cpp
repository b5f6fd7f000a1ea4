// Protocol commands that only change the position or the settings, driven
// in-process line by line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "search/limits.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "protocol/protocol.h"
#include "protocol/xboard.h"

namespace zq {
namespace {

// Feeds protocol lines straight to xboard_command and checks the engine's global state and the
// printed text, so no search or pipe is involved. The engine's position, settings and record are
// globals, and they carry over from one run() to the next within a test. A test that needs a
// reference position takes it with snapshot_of first, then runs its lines, then compares board,
// side, en-passant square and key. Tests that play moves send "force" first, which keeps the
// engine from answering them.
class XboardCommands : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    set_protocol(Protocol::CECP);
  }
  void TearDown() override {
    set_protocol(Protocol::CONSOLE);
    free_tables();
    init_engine();
  }
  // Sends each line as the loop would and returns what was printed.
  static std::string run(const std::vector<std::string>& lines) {
    // The command gets a writable copy of the line, cut at 255 characters. A line that would end
    // the protocol loop fails here.
    testing::internal::CaptureStdout();
    for (const std::string& l : lines) {
      char buf[256];
      std::snprintf(buf, sizeof buf, "%s", l.c_str());
      EXPECT_EQ(xboard_command(buf), XBOARD_CONTINUE) << l;
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  // The board, side and en-passant square of a FEN, read on a scratch game.
  struct Snapshot {
    int squares[120];
    int to_move;
    int ep;
  };
  // Reading the FEN overwrites the running game, and the engine is then initialised afresh. Call
  // this before the moves under test, never between them.
  static Snapshot snapshot_of(const char* fen) {
    parse_fen(fen);
    Snapshot s{};
    std::memcpy(s.squares, board, sizeof board);
    s.to_move = side;
    s.ep = ep_square;
    free_tables();
    init_engine();
    return s;
  }
  static void expect_position(const Snapshot& s) {
    EXPECT_EQ(std::memcmp(s.squares, board, sizeof board), 0);
    EXPECT_EQ(side, s.to_move);
    EXPECT_EQ(ep_square, s.ep);
  }
  // The incremental key equals the key computed from scratch.
  static void expect_key_consistent() {
    // compute_hash_key writes its result into hash_key itself, so the incremental value has to be
    // saved first.
    const uint64_t incremental = hash_key;
    compute_hash_key();
    EXPECT_EQ(incremental, hash_key);
  }
};

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The e3 square is part of the expected state although no black pawn could capture there: the
// engine sets it after the double step.
const char* const AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

struct TakeBackCase {
  std::vector<std::string> lines;
  int record;         // game_ply afterwards
  const char* fen;    // the position afterwards, for its key
};

// "undo" takes back one half-move and "remove" two, or as many as there are. After e2e4 e7e5 g1f3,
// "remove" leaves a record of 1 and must bring back the e3 square; on an empty record both do
// nothing and print nothing.
TEST_F(XboardCommands, UndoAndRemoveTakeBackWhatTheRecordHolds) {
  const TakeBackCase cases[] = {
      {{"force", "e2e4", "undo"}, 0, START},
      {{"force", "e2e4", "e7e5", "undo"}, 1, AFTER_E4},
      {{"force", "e2e4", "e7e5", "remove"}, 0, START},
      {{"force", "e2e4", "e7e5", "g1f3", "remove"}, 1, AFTER_E4},
      {{"force", "e2e4", "remove"}, 0, START},
      {{"force", "undo", "remove"}, 0, START},
  };
  for (const TakeBackCase& c : cases) {
    SCOPED_TRACE(c.lines.back() + " after " + std::to_string(c.lines.size() - 2) + " moves");
    const Snapshot expected = snapshot_of(c.fen);
    EXPECT_EQ(run(c.lines), "");
    EXPECT_EQ(game_ply, c.record);
    expect_position(expected);
    expect_key_consistent();
  }
}

TEST_F(XboardCommands, WhiteAndBlackChangeTheSideWithItsKey) {
  // The position after e2e4 with the side switched to White, which also drops the e3 square.
  Snapshot white_after_e4 = snapshot_of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1");
  run({"force", "e2e4"});
  EXPECT_EQ(ep_square, E3);
  run({"white"});
  EXPECT_EQ(engine_side, BLACK);
  expect_position(white_after_e4);
  expect_key_consistent();
  run({"black"});
  EXPECT_EQ(side, BLACK);
  EXPECT_EQ(engine_side, WHITE);
  expect_key_consistent();
  // No change of side: the en-passant square stays.
  run({"force", "d7d5", "white"});
  EXPECT_EQ(side, WHITE);
  EXPECT_EQ(ep_square, D6);
  expect_key_consistent();
}

TEST_F(XboardCommands, SetboardLegalIllegalAndBare) {
  EXPECT_EQ(run({"setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1"}), "");
  EXPECT_EQ(board[H1], ROOK);
  EXPECT_EQ(test_mode, 1);
  EXPECT_EQ(run({"force", "e1g1"}), "");  // the castling right was read
  EXPECT_EQ(board[F1], ROOK);
  for (const char* line : {"setboard 8/8/8/8/8/8/8/8 w - -", "setboard", "setboard ", "setboard    "}) {
    SCOPED_TRACE(line);
    // Set up again for each line, with one move played, so that a refused setboard that touched
    // either the board or the record would show.
    run({"setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1", "force", "h1h2"});
    EXPECT_EQ(run({line}), "tellusererror Illegal position\n");
    EXPECT_EQ(board[H2], ROOK);  // the game goes on
    EXPECT_EQ(game_ply, 1);
  }
}

struct SettingCase {
  const char* line;
  int depth;       // max_depth afterwards, -1: unchanged
  // "st" counts seconds, so 2 gives 2000. 99999999 seconds would not fit an int as milliseconds;
  // the budget stops at the whole seconds within NO_TIME_LIMIT.
  int budget_ms;   // time_limit_ms afterwards
  const char* out;
};

// A missing or unreadable number counts as 0, which "sd" then raises to 1; its upper bound is 60.
// "sd" also lifts the time limit.
TEST_F(XboardCommands, NumbersOfPingSdAndSt) {
  const SettingCase cases[] = {
      {"ping 7", -1, 20000, "pong 7\n"},
      {"ping", -1, 20000, "pong 0\n"},
      {"ping x7", -1, 20000, "pong 0\n"},
      {"sd 6", 6, NO_TIME_LIMIT, ""},
      {"sd", 1, NO_TIME_LIMIT, ""},
      {"sd deep", 1, NO_TIME_LIMIT, ""},
      {"sd -4", 1, NO_TIME_LIMIT, ""},
      {"sd 1000", 60, NO_TIME_LIMIT, ""},
      {"st 2", -1, 2000, ""},
      {"st", -1, 0, ""},
      {"st abc", -1, 0, ""},
      {"st -5", -1, 0, ""},
      {"st 99999999", -1, NO_TIME_LIMIT / 1000 * 1000, ""},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh start for each row, so that "unchanged" means the starting values, depth 60 and
    // 20000 ms, and not those of the row before.
    free_tables();
    init_engine();
    EXPECT_EQ(run({c.line}), c.out);
    EXPECT_EQ(max_depth, c.depth < 0 ? 60 : c.depth);
    EXPECT_EQ(time_limit_ms, c.budget_ms);
  }
}

TEST_F(XboardCommands, ModesOfForcePlayotherResultAndPonder) {
  run({"force"});
  EXPECT_EQ(force_mode, 1);
  // 2 is neither colour: the engine plays no side.
  EXPECT_EQ(engine_side, 2);
  run({"playother"});
  EXPECT_EQ(force_mode, 0);
  // "playother" gives the engine the side not to move, here Black since White is to move.
  EXPECT_EQ(engine_side, BLACK);
  run({"hard"});
  EXPECT_EQ(ponder_enabled, 1);
  run({"easy", "result 1-0 {White mates}"});
  EXPECT_EQ(ponder_enabled, 0);
  EXPECT_EQ(force_mode, 1);
  EXPECT_EQ(engine_side, 2);
  run({"new"});
  EXPECT_EQ(force_mode, 0);
  EXPECT_EQ(engine_side, BLACK);
}

TEST_F(XboardCommands, WordsThatAreNoCommand) {
  EXPECT_EQ(run({"Foo"}), "Error (unknown command): foo\n");
  // A move that is not legal in the position falls through to the unknown-command answer.
  EXPECT_EQ(run({"e7e5"}), "Error (unknown command): e7e5\n");  // not White's move
  EXPECT_EQ(run({"", "   ", "accepted setboard", "post", ".", "?", "random", "computer", "xboard"}), "");
  EXPECT_EQ(run({"  ping   3"}), "pong 3\n");
  EXPECT_EQ(game_ply, 0);
}

TEST_F(XboardCommands, FullRecordRefusesMovesCleanly) {
  // The counter alone is set, with no moves behind it, to reach the limit without playing that
  // many; it goes back to 0 at the end.
  game_ply = GAME_RECORD_LIMIT;
  const std::string out = run({"force", "e2e4"});
  EXPECT_EQ(game_ply, GAME_RECORD_LIMIT);
  EXPECT_EQ(board[E2], PAWN);
  EXPECT_NE(out.find("tellusererror"), std::string::npos);
  EXPECT_EQ(out.find("Error (unknown command)"), std::string::npos);
  game_ply = 0;
}

}  // namespace
}  // namespace zq
