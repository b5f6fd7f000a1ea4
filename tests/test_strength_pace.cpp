// The strength limit searches a small budget of nodes a move; its move still
// comes after a share of the clock's budget, as a player's would, and the
// wait neither searches nor changes the move.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/session.h"
#include "tests/test_uci_session.h"
#include "tests/test_xboard_session.h"

namespace {

using zq_test::Session;

// White's b-pawn takes a queen: the limit's random allowance at 1500 (at
// most the lowest row's, little more than a pawn) cannot make any other
// move the one played.
constexpr const char* QUEEN_FOR_A_PAWN = "rnb1kbnr/pppp1ppp/8/4p3/2q5/1P6/P1PPPPPP/RNBQKBNR w KQkq - 0 3";

long long now_ms() { return zq_test::uci_clock_ms(); }

// The number after key (a word) in text, or -1.
long long number_after(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::stoll(text.substr(at + key.size()));
}

// The line of text that starts with prefix (the last such line), without its end.
std::string last_line(const std::string& text, const std::string& prefix) {
  const size_t at = text.rfind("\n" + prefix);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The last line's node count: how much the search did.
std::string final_nodes(const std::string& out) {
  const std::string info = last_line(out, "info depth");
  const size_t at = info.find(" nodes ");
  return at == std::string::npos ? "" : info.substr(at, info.find(' ', at + 7) - at);
}

// A UCI engine at 1500 with the budget announced, its table written, the
// position set and "go" sent; *sent is when.
std::unique_ptr<Session> limited_go(const std::string& go, long long* sent) {
  auto s = std::make_unique<Session>(Session::PIPES, "--debug-budget");
  s->send("uci");
  EXPECT_TRUE(s->wait_for("uciok"));
  s->send("setoption name UCI_LimitStrength value true");
  s->send("setoption name UCI_Elo value 1500");
  s->send(std::string("position fen ") + QUEEN_FOR_A_PAWN);
  s->send("isready");
  EXPECT_TRUE(s->wait_for("readyok", 20000));
  s->mark();
  *sent = now_ms();
  s->send(go);
  return s;
}

// The whole wait: the move comes after a good share of the budget (half of
// it is spent; a quarter is asked for) and well inside the minute.
TEST(StrengthPace, UciMoveTakesAShareOfTheBudget) {
  long long sent = 0;
  auto s = limited_go("go wtime 60000 btime 60000", &sent);
  ASSERT_TRUE(s->wait_for("bestmove", 30000));
  const long long took = now_ms() - sent;
  const std::string out = s->since_mark();
  const long long budget = number_after(out, "info string budget ");
  ASSERT_GT(budget, 1000) << out;
  EXPECT_GE(took, budget / 4) << out;
  EXPECT_LT(took, 20000) << out;
  EXPECT_EQ(last_line(out, "bestmove").substr(0, 13), "bestmove b3c4") << out;
}

// Input during the wait: "isready" is answered at once and the wait goes
// on; "stop" brings the move at once, the same move from the same search
// (the same nodes) as the whole wait gives.
TEST(StrengthPace, UciStopDuringTheWaitPlaysTheSameMove) {
  long long sent = 0;
  auto whole = limited_go("go wtime 60000 btime 60000", &sent);
  ASSERT_TRUE(whole->wait_for("bestmove", 30000));
  whole->wait_for_end_of_line(1000);
  const std::string waited = whole->since_mark();

  auto s = limited_go("go wtime 60000 btime 60000", &sent);
  ASSERT_TRUE(s->wait_for("info depth 4 ", 10000));
  s->drain(200);
  s->send("isready");
  ASSERT_TRUE(s->wait_for("readyok", 500));
  s->drain(100);
  ASSERT_EQ(s->since_mark().find("bestmove"), std::string::npos) << "the move came before the wait ended";
  const long long stopped = now_ms();
  s->send("stop");
  ASSERT_TRUE(s->wait_for("bestmove", 5000));
  EXPECT_LT(now_ms() - stopped, 500);
  s->wait_for_end_of_line(1000);
  const std::string out = s->since_mark();
  EXPECT_EQ(last_line(out, "bestmove"), last_line(waited, "bestmove"));
  EXPECT_NE(final_nodes(out), "");
  EXPECT_EQ(final_nodes(out), final_nodes(waited)) << out << "\n---\n" << waited;
}

// A ponder search has no budget of its own: it waits for the hit, and the
// move then takes its share of the budget from the hit on.
TEST(StrengthPace, UciPonderHitStartsTheWait) {
  long long sent = 0;
  auto s = limited_go("go ponder wtime 60000 btime 60000", &sent);
  ASSERT_TRUE(s->wait_for("info depth 4 ", 10000));
  s->drain(300);
  const long long hit = now_ms();
  s->send("ponderhit");
  ASSERT_TRUE(s->wait_for("bestmove", 30000));
  const long long took = now_ms() - hit;
  const long long budget = number_after(s->since_mark(), "info string budget ");
  EXPECT_GE(took, budget / 4) << s->since_mark();
  EXPECT_LT(took, 20000);
}

// CECP and the console take the strength from --elo: a minute on both
// clocks, and the move comes after a share of its budget.
TEST(StrengthPace, CecpMoveTakesAShareOfTheBudget) {
  Session s(Session::PIPES, "--elo 1500 --debug-budget");
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("done=1\n"));
  s.send("new");
  s.send("force");
  s.send(std::string("setboard ") + QUEEN_FOR_A_PAWN);
  s.send("level 0 1 0");
  s.send("time 6000");
  s.send("otim 6000");
  ASSERT_TRUE(zq_test::sync(s, 1));
  s.mark();
  const long long sent = now_ms();
  s.send("go");
  ASSERT_TRUE(s.wait_for("move b3c4", 30000)) << s.since_mark();
  const long long took = now_ms() - sent;
  const long long budget = number_after(s.since_mark(), "# budget ");
  ASSERT_GT(budget, 1000) << s.since_mark();
  EXPECT_GE(took, budget / 4) << s.since_mark();
  EXPECT_LT(took, 20000);
}

}  // namespace
