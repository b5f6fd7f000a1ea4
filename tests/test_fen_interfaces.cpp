// FEN texts as the interfaces receive them: a text that is no FEN, or a
// position that cannot arise, is refused in each interface's words and
// leaves the game as it was; UCI counts the fifty-move clock its FEN gives.
#include <gtest/gtest.h>

#include <string>

#include "tests/session.h"
#include "tests/test_xboard_session.h"

namespace {

using zq_test::Session;

const char* const PROMPT = "Su jugada: ";
// Every legal move of this position starts from a1 or h1.
const char* const OLD = "7k/8/8/8/8/8/8/R6K w - - 0 1";

const char* const REFUSED[] = {
    "4k3/8/8/8/8/8/8/4K3 x - - 0 1",         // a side that is neither w nor b
    "r3k2r/8/8/8/8/8/8/R3K2R w ZZZZ - 0 1",  // castling letters that name nothing
    "4k3/8/8/4p3/8/8/8/4K3 w - z9 0 1",      // an en-passant field that is no square
    "4k3/8/8/8/8/8/8/4K3",                   // one field
    "4k3/8/8/8/8/8/8/4K3 w -",               // three
    "4k3/8/8/8/8/8/8/4K3 w - - 0 1 7",       // seven
    "4k3/8/8/8/8/8/8/4K3 w - - -5 1",        // a clock below zero
    "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",       // the side not to move in check
    "8/8/8/8/8/8/8/8 w - - 0 1",             // no kings
};

TEST(FenInterfaces, UciRefusesAndKeepsThePosition) {
  for (const char* fen : REFUSED) {
    SCOPED_TRACE(fen);
    Session s(Session::PIPES);
    s.send("uci");
    ASSERT_TRUE(s.wait_for("uciok"));
    s.send(std::string("position fen ") + OLD);
    s.mark();
    s.send(std::string("position fen ") + fen);
    s.send("go depth 1");
    ASSERT_TRUE(s.wait_for("bestmove "));
    ASSERT_TRUE(s.wait_for_end_of_line(2000));
    const std::string out = s.since_mark();
    EXPECT_NE(out.find("info string Illegal position\n"), std::string::npos) << out;
    const std::string move = out.substr(out.find("bestmove ") + 9, 2);
    EXPECT_TRUE(move == "a1" || move == "h1") << out;
    s.send("quit");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST(FenInterfaces, CecpRefusesAndKeepsThePosition) {
  auto s = zq_test::protocol_session();
  int n = 1;
  for (const char* fen : REFUSED) {
    SCOPED_TRACE(fen);
    s->send("force");
    s->send(std::string("setboard ") + OLD);
    s->mark();
    s->send(std::string("setboard ") + fen);
    s->send("a1a7");  // a move of the old position only
    ASSERT_TRUE(zq_test::sync(*s, n++));
    EXPECT_EQ(s->since_mark(), "tellusererror Illegal position\npong " + std::to_string(n - 1) + "\n");
  }
}

TEST(FenInterfaces, ConsoleRefusesAndKeepsTheGame) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for(PROMPT));
  auto reply = [&s](const std::string& line) {
    s.mark();
    s.send(line);
    EXPECT_TRUE(s.wait_for(PROMPT)) << line;
    return s.since_mark();
  };
  // A game from the initial position goes on with its counters.
  reply("DOS");
  reply("Cf3");
  EXPECT_EQ(reply("FEN 4k3/8/8/8/8/8/8/4K3 x - - 0 1"), std::string("\nPosicion ilegal: sigue la partida\n") + PROMPT);
  EXPECT_EQ(reply("FEN"), std::string("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1\n") + PROMPT);
  reply(std::string("FEN ") + OLD);
  const std::string old = reply("FEN");
  for (const char* fen : REFUSED) {
    SCOPED_TRACE(fen);
    EXPECT_EQ(reply(std::string("FEN ") + fen), std::string("\nPosicion ilegal: sigue la partida\n") + PROMPT);
    EXPECT_EQ(reply("FEN"), old);
  }
  // Outside a Chess960 game a right whose king is off its square is none.
  reply("FEN r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1");
  EXPECT_EQ(reply("FEN"), std::string("r3k2r/8/8/8/8/8/8/R4K1R w kq - 2 1\n") + PROMPT);
}

TEST(FenInterfaces, PerftToolRefusesWithStatusTwo) {
  for (const char* fen : REFUSED) {
    int status = -1;
    const std::string out = zq_test::run_engine_tool(std::string("perft 1 ") + fen, &status);
    EXPECT_EQ(status, 2) << fen << ": " << out;
  }
}

// Under UCI the half-move clock of the FEN counts: at 99 every move of this
// ending but a capture or a pawn move draws by the fifty-move rule.
TEST(FenInterfaces, UciReadsTheFiftyMoveClock) {
  struct Case {
    const char* clock;
    bool draw;
  } cases[] = {{"0 80", false}, {"99 80", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    Session s(Session::PIPES);
    s.send("uci");
    ASSERT_TRUE(s.wait_for("uciok"));
    s.mark();
    s.send(std::string("position fen 8/8/8/4k3/8/8/8/R3K3 w - - ") + c.clock);
    s.send("go depth 6");
    ASSERT_TRUE(s.wait_for("bestmove "));
    const std::string out = s.since_mark();
    const size_t last = out.rfind("info depth 6 ");
    ASSERT_NE(last, std::string::npos) << out;
    const std::string line = out.substr(last, out.find('\n', last) - last);
    EXPECT_EQ(line.find("score cp 0 ") != std::string::npos, c.draw) << line;
    s.send("quit");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
