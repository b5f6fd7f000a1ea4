// Long and odd games over pipes: a game of hundreds of moves, a full game
// record, positions full of queens, take-backs and new positions at every
// point of a game, and lines longer than any buffer. The engine must answer
// every one of them with legal moves from the right position. The test
// process follows each game with the engine's own code (the checked build)
// to know the position the engine ought to hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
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
#include "tests/session.h"
#include "tests/test_xboard_session.h"
#include "notation/move_text.h"

namespace zq {
namespace {

using zq_test::Session;

// A legal game of several hundred half-moves with promotions to every kind.
struct RecordedGame {
  std::vector<std::string> moves;
  std::string final_fen;
};

RecordedGame long_game() {
  RecordedGame g;
  std::ifstream in(std::string(ZQ_TEST_DATA) + "/long_game.txt");
  const std::string final_tag = "# Final position: ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(final_tag, 0) == 0) g.final_fen = line.substr(final_tag.size());
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (std::string w; words >> w;) g.moves.push_back(w);
  }
  return g;
}

// En passant both ways, an under-promotion that takes a rook, castling on
// both wings, a queen exchange.
const std::vector<std::string> SHORT_GAME = {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "b8c6", "f6g7", "c8e6",
                                             "g7h8n", "d8d7", "g1f3", "e8c8", "f1e2", "d5d4", "e1g1", "a7a6",
                                             "c2c4", "d4c3", "d2c3", "d7d1", "f1d1", "f8g7"};

std::string lines_of(const std::vector<std::string>& moves, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && i < moves.size(); i++) text += moves[i] + "\n";
  return text;
}

class LongGames : public EngineTest {
 protected:
  // The position the engine should hold: fen (the start when empty), then
  // the first count moves.
  static void follow(const std::string& fen, const std::vector<std::string>& moves, size_t count) {
    if (fen.empty()) {
      setup_start_position();
    } else {
      ASSERT_TRUE(parse_fen(fen.c_str(), true));
    }
    for (size_t i = 0; i < count; i++) ASSERT_TRUE(play(moves[i])) << moves[i] << " at half-move " << i;
  }
  // Makes the move in the followed position when it is legal there.
  static bool play(const std::string& move) {
    char text[16];
    std::snprintf(text, sizeof text, "%s", move.c_str());
    if (move.size() < 4 || move.size() > 5) return false;
    testing::internal::CaptureStdout();
    const bool made = static_cast<bool>(parse_move(text));
    testing::internal::GetCapturedStdout();
    return made;
  }
  // Legal moves of the followed position.
  static int legal_moves() {
    ply = 0;
    move_start[0] = 0;
    return count_legal_moves();
  }
  // The text of the n-th legal move of the followed position (counted
  // round), so that replies vary.
  static std::string some_legal_move(int n) {
    const int legal = legal_moves();
    if (legal == 0) return "";
    int wanted = n % legal;
    generate_moves();
    for (int i = move_start[0]; i < move_start[1]; i++) {
      const Move m = move_list[i];
      make_move(i);
      const bool ok = move_was_legal();
      unmake_move();
      if (ok && wanted-- == 0) {
        std::string text = std::string(square_name(m.from)) + square_name(m.to);
        if (m.promotion) text += " nbrq"[m.promotion - 1];
        return text;
      }
    }
    return "";
  }
  // Board and side to move of the followed position equal those of fen.
  static void expect_position(const std::string& fen) {
    int squares[120];
    std::memcpy(squares, board, sizeof board);
    const int to_move = side;
    const uint64_t key = hash_key;
    compute_hash_key();
    EXPECT_EQ(key, hash_key) << "key of the followed game";
    testing::internal::CaptureStdout();
    parse_fen(fen.c_str(), true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::memcmp(squares, board, sizeof board), 0) << fen;
    EXPECT_EQ(to_move, side) << fen;
  }
};

// The engine's next "move" word, or "" when none arrives in time.
std::string engine_move(Session& s, int timeout_ms = 20000) {
  if (!s.wait_for("move ", timeout_ms)) return "";
  const long long end = zq_test::clock_ms() + timeout_ms;
  for (;;) {
    const std::string out = s.since_mark();
    const size_t at = out.find("move ");
    const size_t end_of_line = out.find('\n', at);
    if (end_of_line != std::string::npos) {
      std::istringstream words(out.substr(at + 5, end_of_line - at - 5));
      std::string word;
      words >> word;
      return word;
    }
    if (zq_test::clock_ms() >= end) return "";
    s.drain(1);
  }
}

// Protocol: a game far past 600 half-moves given in force mode, then the
// engine plays on, every move legal in the real position.
TEST_F(LongGames, GamePastSixHundredHalfMovesThenTheEnginePlaysOn) {
  const RecordedGame g = long_game();
  ASSERT_GE(g.moves.size(), 650u);
  follow("", g.moves, g.moves.size());
  expect_position(g.final_fen);
  follow("", g.moves, g.moves.size());

  auto s = zq_test::protocol_session();
  s->send("new");
  s->send("force");
  s->send("sd 2");
  s->send_raw(lines_of(g.moves, g.moves.size()));
  ASSERT_TRUE(zq_test::sync(*s, 1, 30000));
  EXPECT_EQ(s->since_mark().find("rror"), std::string::npos) << "every recorded move is taken";
  for (int turn = 0; turn < 8 && legal_moves() > 0; turn++) {
    s->mark();
    if (turn % 2 == 0) {
      s->send("go");
    } else {
      // The other side's move comes from the interface; the engine answers it.
      const std::string mine = some_legal_move(turn * 7);
      ASSERT_TRUE(play(mine));
      if (legal_moves() == 0) break;
      s->send(mine);
    }
    const std::string reply = engine_move(*s);
    ASSERT_TRUE(play(reply)) << "engine move \"" << reply << "\" at turn " << turn;
  }
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

// Protocol: the record fills up; further moves and "go" are refused with a
// message, a take-back makes room again, and a new game plays normally.
TEST_F(LongGames, FullGameRecordIsRefusedCleanly) {
  const std::vector<std::string> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::vector<std::string> moves;
  for (int i = 0; i <= GAME_RECORD_LIMIT; i++) moves.push_back(shuffle[i % 4]);

  auto s = zq_test::protocol_session();
  s->send("new");
  s->send("force");
  s->send("sd 1");
  s->send_raw(lines_of(moves, GAME_RECORD_LIMIT));
  ASSERT_TRUE(zq_test::sync(*s, 1, 30000));
  EXPECT_EQ(s->since_mark().find("rror"), std::string::npos);
  EXPECT_EQ(s->since_mark().find("tellusererror"), std::string::npos);

  s->mark();
  s->send(moves[GAME_RECORD_LIMIT]);
  ASSERT_TRUE(zq_test::sync(*s, 2));
  EXPECT_EQ(s->since_mark(), "tellusererror Game record full: no further moves accepted\npong 2\n");

  s->mark();
  s->send("go");
  ASSERT_TRUE(zq_test::sync(*s, 3));
  EXPECT_EQ(s->since_mark(), "tellusererror Game record full: the engine cannot move\npong 3\n");

  // One take-back gives room for one move, which the engine (now on move
  // after "go") cannot answer.
  s->mark();
  s->send("undo");
  s->send(moves[GAME_RECORD_LIMIT - 1]);
  ASSERT_TRUE(zq_test::sync(*s, 4));
  EXPECT_EQ(s->since_mark(), "tellusererror Game record full: the engine cannot move\npong 4\n");

  s->mark();
  s->send("new");
  s->send("sd 1");
  s->send("e2e4");
  follow("", {"e2e4"}, 1);
  EXPECT_TRUE(play(engine_move(*s)));
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

// Protocol: positions full of queens fill the move list at every ply; the
// engine still plays a legal move. Where captures go on for dozens of plies
// a short clock bounds the search instead of a depth. A position with more
// men than a side can have is refused and the start position takes its
// place.
TEST_F(LongGames, PositionsFullOfQueens) {
  struct Case {
    const char* fen;
    const char* limit;
    bool accepted;
  };
  const Case cases[] = {
      {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", "sd 3", true},  // 218 moves
      {"Kbnn1kb1/PP1q4/q4q2/2q4q/4q3/1q4q1/3q4/r6r b - - 0 1", "sd 3", true},  // the same for Black
      {"qqqqqqqk/8/8/8/8/8/1P6/QQQQQQQK w - - 0 1", "sd 2", true},
      {"qqqqqqqk/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK w - - 0 1", "time 50", true},  // fifteen queens a side
      {"qqqqqqqk/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK b - - 0 1", "time 50", true},
      {"7k/QQQ5/QQQ5/QQQ5/5qqq/5qqq/5qqq/K7 w - - 0 1", "time 50", true},  // nine queens a side
      {"k7/2PPPPPP/8/8/8/8/pppppp2/7K b - - 0 1", "sd 3", true},          // promotions everywhere
      {"QQQQQQQQ/QQQQQQQQ/K7/8/8/8/8/7k w - - 0 1", "sd 2", false},        // seventeen white men
  };
  auto s = zq_test::protocol_session();
  int n = 10;
  for (const Case& c : cases) {
    s->mark();
    s->send("new");
    s->send("force");
    s->send(std::string("setboard ") + c.fen);
    ASSERT_TRUE(zq_test::sync(*s, n++)) << c.fen;
    EXPECT_EQ(s->since_mark().find("Illegal position") == std::string::npos, c.accepted) << c.fen;
    follow(c.accepted ? c.fen : "", {}, 0);
    for (int turn = 0; turn < 2 && legal_moves() > 0; turn++) {
      s->mark();
      s->send(c.limit);
      s->send("go");
      const std::string reply = engine_move(*s);
      ASSERT_TRUE(play(reply)) << c.fen << ": engine move \"" << reply << "\"";
    }
    ASSERT_TRUE(zq_test::sync(*s, n++)) << c.fen;
  }
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

// Protocol: after every half-move of a game (and after the engine's own
// move), "undo", "remove", "new" and "setboard" leave the position they
// promise; the engine's next move is legal there.
TEST_F(LongGames, TakeBacksAndNewPositionsAtEveryPointOfAGame) {
  struct TakeBack {
    const char* command;
    bool engine_moves_first;  // "go" before the command: the engine adds its move
    size_t taken;
  };
  const TakeBack take_backs[] = {{"undo", false, 1}, {"remove", false, 2}, {"undo", true, 1}, {"remove", true, 2}};
  auto s = zq_test::protocol_session();
  // The engine plays a move legal in the followed position; it is taken
  // back at once.
  auto engine_plays_legally = [&](const std::string& what) {
    s->send("sd 1");
    s->mark();
    s->send("go");
    const std::string reply = engine_move(*s);
    ASSERT_TRUE(play(reply)) << what << ": engine move \"" << reply << "\"";
    s->send("force");
    s->send("undo");
  };
  s->send("new");
  s->send("force");
  for (size_t k = 0; k <= SHORT_GAME.size(); k++) {
    // The session holds the start position, an empty record, force mode.
    const std::string point = "after " + std::to_string(k) + " half-moves";
    s->send_raw(lines_of(SHORT_GAME, k));
    const std::vector<std::string> game(SHORT_GAME.begin(), SHORT_GAME.begin() + static_cast<long>(k));
    for (const TakeBack& t : take_backs) {
      std::vector<std::string> played = game;
      if (t.engine_moves_first) {
        follow("", played, played.size());
        s->send("sd 1");
        s->mark();
        s->send("go");
        const std::string reply = engine_move(*s);
        ASSERT_TRUE(play(reply)) << point << ": engine move \"" << reply << "\"";
        played.push_back(reply);
        s->send("force");
      }
      s->send(t.command);
      const size_t kept = played.size() > t.taken ? played.size() - t.taken : 0;
      follow("", played, kept);
      engine_plays_legally(point + (t.engine_moves_first ? ", the engine's move and " : " and ") + t.command);
      // Back to the point of the game.
      for (size_t i = kept; i < k; i++) s->send(SHORT_GAME[i]);
    }
    // A new position: the take-backs find an empty record.
    s->send(std::string("setboard ") + zq_test::MIDDLEGAME);
    s->send("undo");
    s->send("remove");
    follow(zq_test::MIDDLEGAME, {}, 0);
    engine_plays_legally(point + " and setboard");
    // A new game, which leaves the start position for the next point.
    s->send("new");
    follow("", {}, 0);
    engine_plays_legally(point + " and new");
    ASSERT_TRUE(zq_test::sync(*s, static_cast<int>(k)));
  }
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

// Lines longer than the line buffers, idle or during a search, in both
// protocols: each is one line, cut to what fits; no piece of its tail is
// ever read as a command of its own (here a tail that says "quit" or
// "exit"). Lines longer than the whole input buffer included.
TEST(OverlongLines, TheTailOfALongLineIsNeverACommand) {
  struct Case {
    bool uci;
    const char* before;  // starts a search, or nothing
    std::string line;
    const char* after;   // ends the search, or nothing
  };
  const Case cases[] = {
      {false, "", std::string(255, ' ') + "quit", ""},
      {false, "", std::string(65536, 'x') + " quit", ""},
      {false, "analyze", std::string(255, 'x') + " exit", "exit"},
      {false, "analyze", std::string(65536, 'x') + " exit", "exit"},
      {false, "analyze", std::string(300000, 'x') + " exit", "exit"},
      {true, "", std::string(131071, ' ') + "quit", ""},
      {true, "", std::string(65536, 'x') + " quit", ""},
      {true, "go infinite", std::string(65536, 'x') + " quit", "stop"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.uci ? "uci " : "protocol ") + c.before + " +" +
                             std::to_string(c.line.size()) + " chars";
    Session s(Session::PIPES);
    s.send(c.uci ? "uci" : "xboard");
    if (c.uci) {
      ASSERT_TRUE(s.wait_for("uciok")) << what;
    } else {
      s.send("protover 2");
      ASSERT_TRUE(s.wait_for("done=1")) << what;
    }
    if (*c.before) s.send(c.before);
    s.send(c.line);
    // During an analysis "ping" is answered and the analysis goes on: it
    // must still be running, so thinking lines follow the pong.
    if (!c.uci && *c.before) {
      s.send("ping 1");
      ASSERT_TRUE(s.wait_for("pong 1\n")) << what;
      s.mark();
      const long long start = zq_test::clock_ms();
      while (zq_test::thinking_depths(s.since_mark()).empty() && zq_test::clock_ms() - start < 10000) s.drain(50);
      EXPECT_FALSE(zq_test::thinking_depths(s.since_mark()).empty()) << what << ": the analysis ended early";
    }
    if (*c.after) s.send(c.after);
    s.mark();
    if (c.uci) {
      s.send("isready");
      EXPECT_TRUE(s.wait_for("readyok")) << what;
    } else {
      s.send("ping 2");
      EXPECT_TRUE(s.wait_for("pong 2")) << what;
    }
    if (c.uci && *c.before) {
      ASSERT_TRUE(s.wait_for("bestmove")) << what;
      EXPECT_EQ(s.output().find("bestmove"), s.output().rfind("bestmove")) << what;
    }
    s.send("quit");
    EXPECT_EQ(s.wait_exit(), 0) << what;
  }
}

// UCI: a "position" line of a game near the record limit is read whole: the
// engine answers for the side to move after the last move.
TEST_F(LongGames, UciPositionLineOfAVeryLongGame) {
  const std::vector<std::string> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::vector<std::string> moves;
  for (int i = 0; i < 1700; i++) moves.push_back(shuffle[i % 4]);
  std::string line = "position startpos moves";
  for (const std::string& m : moves) line += " " + m;
  ASSERT_GT(line.size(), 8192u);

  Session s(Session::PIPES);
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  s.mark();
  s.send(line);
  s.send("go depth 1");
  ASSERT_TRUE(s.wait_for("bestmove"));
  ASSERT_TRUE(s.wait_for_end_of_line(2000));
  const std::string out = s.since_mark();
  EXPECT_EQ(out.find("illegal move"), std::string::npos) << "the whole line is read";
  const size_t at = out.find("bestmove ") + 9;
  const std::string reply = out.substr(at, out.find_first_of(" \n", at) - at);
  follow("", moves, moves.size());
  EXPECT_TRUE(play(reply)) << reply;
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

// UCI: the GUI sends the whole game, and a game of any length up to a
// line's size is played through (the longest legal game has 11,898
// half-moves): the reply is a searched move for the side to move in the
// GUI's position. Knights' round trips keep the position known.
TEST_F(LongGames, UciMoveListsLongerThanTheRecord) {
  const std::vector<std::string> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (const int plies : {GAME_RECORD_LIMIT, GAME_RECORD_LIMIT + 1, 11901, 25003}) {
    SCOPED_TRACE(plies);
    std::vector<std::string> moves;
    for (int i = 0; i < plies; i++) moves.push_back(shuffle[i % 4]);
    std::string line = "position startpos moves";
    for (const std::string& m : moves) line += " " + m;

    Session s(Session::PIPES);
    s.send("uci");
    ASSERT_TRUE(s.wait_for("uciok"));
    s.mark();
    s.send(line);
    s.send("go depth 3");
    ASSERT_TRUE(s.wait_for("bestmove"));
    ASSERT_TRUE(s.wait_for_end_of_line(2000));
    const std::string out = s.since_mark();
    EXPECT_EQ(out.find("record full"), std::string::npos) << out.substr(0, 300);
    EXPECT_NE(out.find("info depth 3"), std::string::npos) << out.substr(0, 300);
    const size_t at = out.find("bestmove ") + 9;
    const std::string reply = out.substr(at, out.find_first_of(" \n", at) - at);
    follow("", moves, static_cast<size_t>(plies % 4));
    EXPECT_TRUE(play(reply)) << reply;
    s.send("quit");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
}  // namespace zq
