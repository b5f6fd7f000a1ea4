// "zanquira annotate" on the real binary: a game with a known blunder, every
// move evaluated, the blunder marked with the better line, the graph
// written; the annotated game reads back as PGN.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/annotate.h"
#include "ui/pgn.h"

namespace {

std::string slurp(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Annotate, BlunderIsMarkedWithTheBetterLine) {
  const std::string dir = "/tmp/zq_annotate_" + std::to_string(getpid());
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  const std::string out = dir + "/out.pgn";
  const std::string cmd = std::string(ZQ_BINARY) + " annotate " + ZQ_TEST_DATA + "/blunder.pgn --depth 5 --hash 16 --out " +
                          out + " --svg " + dir + " 2>" + dir + "/progress";
  const int status = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::string text = slurp(out);
  for (char& c : text)
    if (c == '\n') c = ' ';
  // 3... Nf6 allows the mate: ?? and the engine's move instead.
  EXPECT_NE(text.find("3... Nf6 $4 {[%eval #1]} (3... "), std::string::npos) << text;
  EXPECT_NE(text.find("4. Qxf7# {[%eval #0]} 1-0"), std::string::npos) << text;
  EXPECT_NE(text.find("[Annotator \"Zanquira II 2023\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("Black: average loss"), std::string::npos) << text;
  const zq::PgnFile again = zq::read_pgn(text, true);
  ASSERT_EQ(again.games.size(), 1u);
  ASSERT_EQ(again.games[0].moves.size(), 7u);
  for (const zq::PgnMove& m : again.games[0].moves)
    EXPECT_EQ(m.comment.rfind("[%eval ", 0), 0u) << m.san << " " << m.comment;
  EXPECT_EQ(again.games[0].moves[5].variations.size(), 1u);
  // The progress line names the game and the moves.
  EXPECT_NE(slurp(dir + "/progress").find("game 1 of 1, move 7 of 7"), std::string::npos);
  const std::string svg = slurp(dir + "/game-001.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("A - B  1-0"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#c0392b\""), std::string::npos);  // the blunder's mark
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

// The annotator's --style plays the style whole, its weights with its
// search: the evaluations are those of the style given before the word.
TEST(Annotate, StyleGivesTheStylesWeights) {
  const std::string dir = "/tmp/zq_annotate_style_" + std::to_string(getpid());
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  const std::string game = std::string(ZQ_TEST_DATA) + "/blunder.pgn --depth 5 --hash 16 --out ";
  const std::string after = dir + "/after.pgn", before = dir + "/before.pgn", classic = dir + "/classic.pgn";
  for (const std::string& cmd : {std::string(ZQ_BINARY) + " annotate " + game + after + " --style strong",
                                 std::string(ZQ_BINARY) + " --style strong annotate " + game + before,
                                 std::string(ZQ_BINARY) + " annotate " + game + classic}) {
    const int status = system((cmd + " 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  }
  EXPECT_EQ(slurp(after), slurp(before));
  EXPECT_NE(slurp(after), slurp(classic));
  EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

// The winning chances the judgements are read from: even at 0, the
// thresholds between, clipped beyond a thousand centipawns.
TEST(Annotate, WinningChances) {
  EXPECT_DOUBLE_EQ(zq::winning_chances(0), 0.0);
  EXPECT_NEAR(zq::winning_chances(100), 0.182, 0.001);
  EXPECT_NEAR(zq::winning_chances(-300), -0.503, 0.001);
  EXPECT_DOUBLE_EQ(zq::winning_chances(5000), zq::winning_chances(1000));
  EXPECT_GT(zq::winning_chances(1000), 0.95);
}

}  // namespace
