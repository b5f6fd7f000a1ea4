// The engine thinking at the console, through a pseudo-terminal as a person
// uses it: answers, "GO", "AUTO", the clock and a key press ending a search.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/session.h"

namespace {

using zq_test::Session;

size_t count_of(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
  return n;
}

// Sends a line and waits for the text it must bring.
bool exchange(Session& s, const std::string& line, const std::string& answer, int timeout_ms = 10000) {
  s.mark();
  s.send(line);
  return s.wait_for(answer, timeout_ms);
}

void fixed_depth(Session& s, int depth) {
  ASSERT_TRUE(exchange(s, "n", " Nivel: "));
  ASSERT_TRUE(exchange(s, "13", " Ply: "));
  ASSERT_TRUE(exchange(s, std::to_string(depth), "Su jugada: "));
}

TEST(ConsoleSearch, GoPlaysTheBookMoveAndTheBoardFollows) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("go");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  const std::string out = s.since_mark();
  EXPECT_NE(out.find("Mi jugada: Pd2-d4"), std::string::npos) << out;
  EXPECT_NE(out.find("Crono = 0 seg"), std::string::npos) << out;
  EXPECT_NE(out.find(" NEGRAS JUEGAN "), std::string::npos) << out;
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(ConsoleSearch, AnswersAMove) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("e2e4");
  ASSERT_TRUE(s.wait_for("Mi jugada: Pe7-e5"));
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(ConsoleSearch, ClockStopsTheSearchWithALegalMove) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  ASSERT_TRUE(exchange(s, "n", " Nivel: "));
  ASSERT_TRUE(exchange(s, "1", "Nivel= 1 segundos"));
  ASSERT_TRUE(exchange(s, "e2e4", "Mi jugada: Pe7-e5")) << s.output();
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  const auto start = std::chrono::steady_clock::now();
  s.send("go");
  ASSERT_TRUE(s.wait_for("Mi jugada: ", 5000)) << s.since_mark();
  ASSERT_TRUE(s.wait_for("Su jugada: ", 5000));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // One budget while the best move stands, two at most while alternatives
  // are examined, and a little for the report.
  EXPECT_LT(ms, 3000);
  // The move was legal: the game goes on with Black to move and a legal
  // reply of the user is accepted.
  s.mark();
  s.send("d");
  ASSERT_TRUE(s.wait_for(" NEGRAS JUEGAN ")) << s.output();
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(ConsoleSearch, KeyPressStopsTheSearchAndStartsTheNextLine) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  fixed_depth(s, 60);  // no clock: only the key can end it
  ASSERT_TRUE(exchange(s, "e2e4", "Mi jugada: Pe7-e5")) << s.output();
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("go");
  ASSERT_TRUE(s.wait_for("Analizando"));
  ASSERT_TRUE(s.wait_for(" 6) ", 20000)) << s.since_mark();
  s.send_raw("d");
  ASSERT_TRUE(s.wait_for("Mi jugada: ", 5000)) << s.since_mark();
  ASSERT_TRUE(s.wait_for("Su jugada: ", 5000));
  s.mark();
  // The key is the first character of the next line: "d" prints the board.
  s.send("");
  ASSERT_TRUE(s.wait_for(" NEGRAS JUEGAN ", 5000)) << s.output();
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(ConsoleSearch, AutoPlaysThirtyHalfMoves) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  fixed_depth(s, 3);
  s.mark();
  s.send("auto");
  ASSERT_TRUE(s.wait_for("Su jugada: ", 60000));
  const std::string out = s.since_mark();
  EXPECT_EQ(count_of(out, "Mi jugada: "), 30u) << out;
  EXPECT_NE(out.find("Mi jugada: Pd2-d4"), std::string::npos);
  EXPECT_NE(out.find("Mi jugada: Cg8-f6"), std::string::npos);
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(ConsoleSearch, TestRunEndedByAKey) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("test");
  ASSERT_TRUE(s.wait_for("Pelvar mov Cd5-f6+"));
  ASSERT_TRUE(s.wait_for("Analizando", 20000));
  // The key stays in the input: every following search ends at its first poll.
  s.send_raw("d");
  ASSERT_TRUE(s.wait_for("Pelvar II-25-2", 30000)) << s.since_mark();
  ASSERT_TRUE(s.wait_for("Su jugada: ", 30000));
  const std::string out = s.since_mark();
  EXPECT_EQ(count_of(out, "Mi jugada: "), 13u);
  EXPECT_EQ(count_of(out, "\n\n Pelvar"), 3u);
  EXPECT_EQ(count_of(out, "     a   b   c   d   e   f   g   h"), 13u) << "each board, none after the moves";
  EXPECT_NE(out.find("ULTRAFRONTERA 2 (Tresvilo)  mov = Rg8-f8, ev optima Mate"), std::string::npos);
  s.mark();
  s.send("");  // the key's line: "d" prints the board of the last position
  ASSERT_TRUE(s.wait_for(" NEGRAS JUEGAN "));
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

}  // namespace
