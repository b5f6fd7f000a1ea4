// The protocol over pipes, as a GUI drives it: the console first, then the
// line "xboard" and the protocol for the rest of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_xboard_session.h"

namespace {

using namespace zq_test;

TEST(Xboard, HandshakeFeaturesAndQuit) {
  Session s(Session::PIPES);
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("done=1\n"));
  // Each feature line starts a line of its own, the first one too.
  EXPECT_NE(s.output().find("\nfeature name=0 myname=\"Zanquira_II 2023\"\n"
                            "feature setboard=1 playother=1 colors=0 reuse=0\n"
                            "feature analyze=1 ping=1 draw=0 variants=\"normal\"\n"
                            "feature sigint=0 sigterm=0 ics=0 done=1\n"),
            std::string::npos);
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(Xboard, EndOfInputLeavesWithStatusOne) {
  auto s = protocol_session();
  s->close_input();
  EXPECT_EQ(s->wait_exit(), 1);
}

TEST(Xboard, PingAnsweredInEveryMode) {
  auto s = protocol_session();
  const std::vector<std::vector<std::string>> modes = {
      {}, {"force"}, {"new"}, {"result 1-0 {White mates}"}, {"playother"}, {"easy"}, {"black"}, {"white"}};
  int n = 1;
  for (const auto& lines : modes) {
    for (const std::string& l : lines) s->send(l);
    EXPECT_TRUE(sync(*s, n)) << (lines.empty() ? "start" : lines[0]);
    n++;
  }
  // After an analysis stopped by "exit", with the ping in the same write.
  s->send("setboard " + std::string(MIDDLEGAME));
  s->send("analyze");
  s->send_raw("exit\nping 99\n");
  EXPECT_TRUE(s->wait_for("pong 99\n", 10000));
}

TEST(Xboard, UnknownWordsAndLongLines) {
  auto s = protocol_session();
  s->send("Foo");
  s->send("Foo bar baz");
  s->send(std::string(300, 'x'));
  ASSERT_TRUE(sync(*s, 3));
  // The long line is cut to the buffer and its rest dropped.
  EXPECT_EQ(s->since_mark(), "Error (unknown command): foo\n"
                             "Error (unknown command): foo\n"
                             "Error (unknown command): " + std::string(255, 'x') + "\n"
                             "pong 3\n");
}

struct TakeBackCase {
  std::vector<std::string> lines;  // after "new" and "force"
  const char* legal;               // a move of the side then to move
  const char* illegal;             // a move only the other side could make
};

TEST(Xboard, ForceUndoRemoveAndSetboardKeepTheGuisPosition) {
  auto s = protocol_session();
  const TakeBackCase cases[] = {
      {{"e2e4", "e7e5"}, "g1f3", "b8c6"},
      {{"e2e4", "undo"}, "d2d4", "e7e5"},
      {{"e2e4", "e7e5", "undo"}, "d7d5", "g1f3"},
      {{"e2e4", "e7e5", "remove"}, "d2d4", "e7e5"},
      {{"e2e4", "e7e5", "g1f3", "remove"}, "c7c5", "d2d4"},
      {{"undo", "remove"}, "e2e4", "e7e5"},
      {{"setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1"}, "e1g1", "e8d8"},
      {{"setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h2", "undo"}, "e1g1", "e8d8"},
      // A refused position is a new game, force off again.
      {{"setboard 8/8/8/8/8/8/8/8 w - -", "force"}, "e2e4", "e7e5"},
      {{"setboard", "force"}, "e2e4", "e7e5"},
  };
  int n = 10;
  for (const TakeBackCase& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    s->send("new");
    s->send("force");
    for (const std::string& l : c.lines) s->send(l);
    s->send(c.illegal);
    s->send(c.legal);
    ASSERT_TRUE(sync(*s, n++));
    std::string expected;
    if (c.lines[0].rfind("setboard", 0) == 0 && c.legal[0] == 'e' && c.legal[1] == '2')
      expected = "tellusererror Illegal position\n";
    expected += "Error (unknown command): " + std::string(c.illegal) + "\n";
    expected += "pong " + std::to_string(n - 1) + "\n";
    EXPECT_EQ(s->since_mark(), expected);
    s->mark();
  }
}

// With --debug-budget the search of each move is announced with its budget
// as a comment line; without it there is none.
TEST(Xboard, DebugBudgetLine) {
  for (const bool debug : {true, false}) {
    Session s(Session::PIPES, debug ? "--debug-budget" : "");
    s.send("xboard");
    s.send("protover 2");
    ASSERT_TRUE(s.wait_for("done=1\n"));
    s.send("new");
    s.send("level 40 5 0");
    s.send("time 30000");
    s.send("otim 30000");
    s.mark();
    s.send("e2e4");
    ASSERT_TRUE(s.wait_for("move "));
    if (debug)
      EXPECT_EQ(s.since_mark().rfind("# budget 10000 ms moves_to_go 40 longest 20000 ms\nmove e7e5", 0), 0u) << s.since_mark();
    else
      EXPECT_EQ(s.since_mark().find("budget"), std::string::npos) << s.since_mark();
    s.send("quit");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
