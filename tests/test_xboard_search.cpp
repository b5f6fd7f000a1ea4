// The protocol over pipes with the real search: the engine's moves, fixed
// depth and time, analysis, pondering and the interrupts seen by the poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_xboard_session.h"

namespace {

using namespace zq_test;

TEST(XboardSearch, NewThenMoveIsAnswered) {
  auto s = protocol_session();
  s->send("new");
  s->send("e2e4");
  EXPECT_TRUE(s->wait_for("move e7e5", 10000));
  s->send("quit");
  EXPECT_EQ(s->wait_exit(), 0);
}

TEST(XboardSearch, FixedDepthSearch) {
  auto s = protocol_session();
  s->send("setboard " + std::string(MIDDLEGAME));
  s->send("sd 6");
  s->send("go");
  ASSERT_TRUE(s->wait_for("\nmove ", 60000));
  const std::vector<int> depths = thinking_depths(s->since_mark());
  ASSERT_FALSE(depths.empty());
  for (int d : depths) EXPECT_LE(d, 6);
  EXPECT_EQ(depths.back(), 6);
}

TEST(XboardSearch, SecondsPerMoveWithinTheExtension) {
  auto s = protocol_session();
  s->send("setboard " + std::string(MIDDLEGAME));
  s->send("st 2");
  const long long start = clock_ms();
  s->send("go");
  ASSERT_TRUE(s->wait_for("move ", 10000));
  // Twice the budget at most, plus the time to start and to print.
  EXPECT_LE(clock_ms() - start, 2 * 2000 + 1000);
}

TEST(XboardSearch, AnalysisUntilExit) {
  auto s = protocol_session();
  s->send("setboard " + std::string(MIDDLEGAME));
  s->send("analyze");
  const long long start = clock_ms();
  while (thinking_depths(s->since_mark()).size() < 2 && clock_ms() - start < 30000) s->drain(100);
  ASSERT_GE(thinking_depths(s->since_mark()).size(), 2u);
  EXPECT_EQ(s->since_mark().find("move "), std::string::npos);
  // Several lines in one write reach the search's poll.
  s->send_raw(".\nexit\nping 5\n");
  ASSERT_TRUE(s->wait_for("pong 5\n", 3000));
  s->mark();
  s->drain(500);
  EXPECT_TRUE(thinking_depths(s->since_mark()).empty());
}

TEST(XboardSearch, InterruptSeenAmongSeveralLinesOfOneWrite) {
  auto s = protocol_session();
  s->send("setboard " + std::string(MIDDLEGAME));
  s->send("st 30");
  s->send("go");
  s->drain(300);
  const long long start = clock_ms();
  s->send_raw("post\n.\n?\n");
  ASSERT_TRUE(s->wait_for("move ", 10000));
  EXPECT_LE(clock_ms() - start, 2000);
}

TEST(XboardSearch, PonderEndsAtTheOpponentsMove) {
  auto s = protocol_session();
  s->send("new");
  s->send("hard");
  s->send("st 3");
  s->send("e2e4");
  ASSERT_TRUE(s->wait_for("move e7e5", 10000));
  s->mark();
  // The ponder search would run three budgets (9 s) on its own; the reply
  // comes within the search's own budget and extension (6 s).
  const long long start = clock_ms();
  s->send("g1f3");
  ASSERT_TRUE(s->wait_for("move ", 15000));
  EXPECT_LE(clock_ms() - start, 2 * 3000 + 1000);
  // Pondering again, past the ponder search's own budget (3 s) and short of
  // its three (9 s): a ping still ends it at once and is answered.
  s->drain(3500);
  const long long ping_start = clock_ms();
  ASSERT_TRUE(sync(*s, 9, 10000));
  EXPECT_LE(clock_ms() - ping_start, 1000);
}

}  // namespace
