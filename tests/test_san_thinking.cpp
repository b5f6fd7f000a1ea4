// "--san": the thinking lines of CECP and the console in SAN, and CECP's
// mate scores as 100000 + N; without the flag the lines are as always.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/session.h"
#include "tests/test_xboard_session.h"

namespace {

using namespace zq_test;

const char* const MATE_IN_FIVE = "8/8/8/4k3/8/8/8/3K2QR w - - 0 1";

// The thinking lines of a fixed-depth CECP search of fen.
std::string cecp_lines(const std::string& args, const std::string& fen, int depth) {
  Session s(Session::PIPES, args);
  s.send("xboard");
  s.send("protover 2");
  EXPECT_TRUE(s.wait_for("done=1\n"));
  s.mark();
  s.send("post");
  s.send("setboard " + fen);
  s.send("sd " + std::to_string(depth));
  s.send("go");
  EXPECT_TRUE(s.wait_for("\nmove ", 60000)) << s.since_mark();
  const std::string out = s.since_mark();
  s.send("quit");
  s.wait_exit();
  return out;
}

TEST(SanThinking, CecpLinesInSanWithXboardMateScores) {
  const std::string mate = cecp_lines("--san", MATE_IN_FIVE, 10);
  EXPECT_TRUE(std::regex_search(mate, std::regex("\n\\d+ 1000\\d\\d \\d+ \\d+    Q[a-h][1-8]\\+ K[a-h][1-8] ")))
      << mate;
  const std::string quiet = cecp_lines("--san", MIDDLEGAME, 6);
  EXPECT_TRUE(std::regex_search(quiet, std::regex("(^|\n)6 +-?\\d+ \\d+ \\d+    [NBRQKa-hO]"))) << quiet;
  EXPECT_EQ(quiet.find("-c3"), std::string::npos) << quiet;
  // Without the flag: the engine's own mate score and the squares.
  const std::string plain = cecp_lines("", MATE_IN_FIVE, 10);
  EXPECT_TRUE(std::regex_search(plain, std::regex("\n\\d+  3199\\d \\d+ \\d+    Qg1-")))
      << plain;
}

TEST(SanThinking, ConsoleLinesInSpanishSan) {
  Session s(Session::TERMINAL, "--san");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.send("fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.send("n");
  ASSERT_TRUE(s.wait_for(" Nivel: "));
  s.send("13");
  ASSERT_TRUE(s.wait_for(" Ply: "));
  s.send("7");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("go");
  ASSERT_TRUE(s.wait_for("Mi jugada", 60000));
  const std::string out = s.since_mark();
  EXPECT_TRUE(std::regex_search(out, std::regex(" 7\\) .* n/s  (C[a-h][1-8]|O-O|d[34]|A[a-h]|T|D)"))) << out;
  EXPECT_EQ(out.find("n/s  b1-"), std::string::npos);
}

}  // namespace
