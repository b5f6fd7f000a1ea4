// The protocol over pipes as XBoard drives it around a running search:
// leaving analysis and playing on, lines that come while the engine
// thinks, "sd" sent before the position, "st" as a cap, a mated position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sanitized_build.h"
#include "tests/test_xboard_session.h"

namespace {

using namespace zq_test;

// Waits until the running search has printed thinking lines.
void wait_for_thinking(Session& s, size_t lines = 1) {
  const long long start = clock_ms();
  while (thinking_depths(s.since_mark()).size() < lines && clock_ms() - start < 30000) s.drain(50);
  ASSERT_GE(thinking_depths(s.since_mark()).size(), lines);
}

// XBoard's sequence when the user leaves analysis and plays on: "exit",
// then "force", the moves, "ping", and the engine is to play.
TEST(XboardGuiSequences, LeaveAnalysisAndPlayOn) {
  auto s = protocol_session();
  s->send("new");
  s->send("st 1");
  s->send("force");
  s->send("analyze");
  s->send("e2e4");
  s->send("e7e5");
  wait_for_thinking(*s);
  s->send("exit");
  s->send("force");
  s->send("g1f3");
  ASSERT_TRUE(sync(*s, 1, 3000)) << s->since_mark();
  s->mark();
  s->drain(300);
  EXPECT_TRUE(thinking_depths(s->since_mark()).empty()) << "no analysis after exit";
  s->send("go");  // under "st 1" again, not the analysis's endless search
  ASSERT_TRUE(s->wait_for("move ", SANITIZED_BUILD ? 5000 : 2000));
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

struct DuringSearch {
  const char* name;
  std::vector<std::string> lines;  // sent while the engine thinks on its move
  bool move_line;                  // the search's move comes before the pong
  const char* then;                // a line sent after the pong ...
  const char* answer;              // ... and what it is answered with
};

// Each line that arrives while the engine thinks is kept: "ping" is
// answered behind the move, "new", "force", "result" and "setboard" stop the
// search without a move and then act.
TEST(XboardGuiSequences, LinesWhileThinkingAreKept) {
  const DuringSearch cases[] = {
      {"ping", {}, true, nullptr, nullptr},
      {"time and otim", {"time 6000", "otim 6000", ".", "post"}, true, nullptr, nullptr},
      {"new", {"new"}, false, "e2e4", "move e7e5"},
      {"force", {"force"}, false, "a2a3", "pong 3\n"},
      {"result", {"result 1-0 {White resigns}"}, false, "a2a3", "pong 3\n"},
      {"setboard", {"setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1"}, false, "h1h8", "pong 3\n"},
  };
  for (const DuringSearch& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = protocol_session();
    s->send("setboard " + std::string(MIDDLEGAME));
    // Time enough for the thinking lines, which start at iteration 6, on a
    // machine loaded with every other test.
    s->send("st 4");
    s->send("go");
    wait_for_thinking(*s);
    for (const std::string& l : c.lines) s->send(l);
    ASSERT_TRUE(sync(*s, 2, 6000)) << s->since_mark();
    const std::string out = s->since_mark();
    const size_t move = out.find("\nmove ");
    EXPECT_EQ(move != std::string::npos, c.move_line) << out;
    if (c.move_line) {
      EXPECT_LT(move, out.find("pong 2"));
    }
    s->mark();
    if (c.then) {
      s->send(c.then);
      s->send("ping 3");
      EXPECT_TRUE(s->wait_for(c.answer, 10000)) << s->since_mark();
      EXPECT_EQ(s->since_mark().find("Error"), std::string::npos) << s->since_mark();
      if (std::string(c.answer).rfind("move", 0) != 0) {
        EXPECT_EQ(s->since_mark().find("move "), std::string::npos) << s->since_mark();
      }
    }
    s->send("quit");
    EXPECT_EQ(s->wait_exit(), 0);
  }
}

// "quit" ends the engine at once, in a search for a move and in analysis.
TEST(XboardGuiSequences, QuitWhileThinking) {
  for (const char* start : {"go", "analyze"}) {
    SCOPED_TRACE(start);
    auto s = protocol_session();
    s->send("setboard " + std::string(MIDDLEGAME));
    s->send("st 30");
    s->send(start);
    wait_for_thinking(*s);
    const long long sent = clock_ms();
    s->send("quit");
    EXPECT_EQ(s->wait_exit(5000), 0);
    EXPECT_LE(clock_ms() - sent, SANITIZED_BUILD ? 3000 : 1000);
    EXPECT_EQ(s->since_mark().find("\nmove "), std::string::npos);
  }
}

// A move, "undo" and "setboard" during analysis change the position the
// analysis goes on with.
TEST(XboardGuiSequences, AnalysisFollowsTheGuisPosition) {
  auto s = protocol_session();
  s->send("new");
  s->send("force");
  s->send("analyze");
  wait_for_thinking(*s);
  s->send("e2e4");
  s->send("e7e5");
  s->send("undo");
  ASSERT_TRUE(sync(*s, 1, 3000));
  s->mark();
  wait_for_thinking(*s);  // the analysis goes on
  s->send("exit");
  // e2e4 was played and e7e5 taken back: Black is to move.
  s->send("e2e4");
  s->send("e7e6");
  ASSERT_TRUE(sync(*s, 2, 3000));
  EXPECT_NE(s->since_mark().find("Error (unknown command): e2e4\n"), std::string::npos) << s->since_mark();
  EXPECT_EQ(s->since_mark().find("e7e6"), std::string::npos) << s->since_mark();

  // A new position, where the queen takes the queen.
  s->send("analyze");
  wait_for_thinking(*s);
  s->send("setboard 4k3/8/8/3q4/8/8/3Q4/4K3 w - - 0 1");
  ASSERT_TRUE(sync(*s, 3, 3000));
  s->mark();
  wait_for_thinking(*s);
  EXPECT_NE(s->since_mark().find("Qd2xd5"), std::string::npos) << s->since_mark();
  s->send("exit");
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

// XBoard sends the depth before the position.
TEST(XboardGuiSequences, DepthSentBeforeSetboard) {
  auto s = protocol_session();
  s->send("new");
  s->send("sd 4");
  s->send("force");
  s->send("setboard " + std::string(MIDDLEGAME));
  s->send("go");
  ASSERT_TRUE(s->wait_for("move ", 10000)) << s->since_mark();
  const std::vector<int> depths = thinking_depths(s->since_mark());
  for (int d : depths) EXPECT_LE(d, 4);
}

// "st 1": no move takes more than a second, over several moves, in both
// styles.
TEST(XboardGuiSequences, SecondsPerMoveIsACap) {
  const int slack_ms = SANITIZED_BUILD ? 1000 : 100;
  for (const char* style : {"", "--style strong"}) {
    SCOPED_TRACE(style);
    Session s(Session::PIPES, style);
    s.send("xboard");
    s.send("protover 2");
    ASSERT_TRUE(s.wait_for("done=1\n"));
    s.send("new");
    s.send("st 1");
    s.send("force");
    s.send("e2e4");
    s.send("e7e5");
    ASSERT_TRUE(sync(s, 1));
    long long longest = 0;
    for (int n = 0; n < 12; n++) {
      s.mark();
      const long long start = clock_ms();
      s.send("go");  // the engine plays the side to move: both in turn
      ASSERT_TRUE(s.wait_for("move ", 10000));
      const long long took = clock_ms() - start;
      if (took > longest) longest = took;
    }
    EXPECT_LE(longest, 1000 + slack_ms);
  }
}

// A mated side to move: the result line, as for a stalemate.
TEST(XboardGuiSequences, GoOnAMatedPositionClaimsTheResult) {
  struct Case {
    const char* fen;
    const char* result;
  };
  const Case cases[] = {
      {"R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1", "1-0 {White mates}"},
      {"6k1/5ppp/8/8/8/8/5PPP/r5K1 w - - 1 1", "0-1 {Black mates}"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 1 1", "1/2-1/2 {Stalemate}"},
  };
  auto s = protocol_session();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    s->send(std::string("setboard ") + c.fen);
    s->send("go");
    ASSERT_TRUE(sync(*s, 1));
    EXPECT_NE(s->since_mark().find(c.result), std::string::npos) << s->since_mark();
    s->mark();
  }
}

}  // namespace
