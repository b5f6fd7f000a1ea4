// "zanquira annotate" on the real binary: a game with a known blunder, every
// move evaluated, the blunder marked with the better line, the graph
// written; the annotated game reads back as PGN.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/score.h"
#include "knowledge/polyglot_key.h"
#include "search/start_up.h"
#include "tests/sanitized_build.h"
#include "tools/annotate.h"
#include "notation/pgn.h"

namespace {

std::string slurp(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own for a test, removed with it.
struct TempFolder {
  std::string path;
  explicit TempFolder(const char* name) : path("/tmp/zq_" + std::string(name) + "_" + std::to_string(getpid())) {
    EXPECT_EQ(system(("rm -rf " + path + " && mkdir -p " + path).c_str()), 0);
  }
  ~TempFolder() { EXPECT_EQ(system(("rm -rf " + path).c_str()), 0); }
  std::string file(const char* name, const std::string& text) const {
    const std::string name_in = path + "/" + name;
    std::ofstream(name_in, std::ios::binary) << text;
    return name_in;
  }
};

// Runs "zanquira annotate ARGS" with standard error to the file err; the
// exit status, or -1 when it did not exit.
int annotate(const std::string& args, const std::string& err) {
  const int status = system((std::string(ZQ_BINARY) + " annotate " + args + " 2>" + err).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The annotated move text of a PGN on one line.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

TEST(Annotate, BlunderIsMarkedWithTheBetterLine) {
  const std::string dir = "/tmp/zq_annotate_" + std::to_string(getpid());
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  const std::string out = dir + "/out.pgn";
  const std::string cmd = std::string(ZQ_BINARY) + " annotate " + ZQ_TEST_DATA + "/blunder.pgn --depth 8 --hash 16 --out " +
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
  // Each side's accuracy: the blunder costs Black's.
  auto accuracy = [&text](const std::string& side) {
    const size_t at = text.find(side + ": average loss ");
    const size_t of = at == std::string::npos ? at : text.find(", accuracy ", at);
    return of == std::string::npos ? -1.0 : std::atof(text.c_str() + of + 11);
  };
  EXPECT_GT(accuracy("White"), 90.0) << text;
  EXPECT_LT(accuracy("Black"), 70.0) << text;
  EXPECT_GT(accuracy("Black"), 0.0) << text;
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

// The expected score the judgements are read from: even at 0, rising with
// the score, a mate certain, a big score nearer certain with less material
// left; and the accuracy a drop gives.
TEST(Annotate, ExpectedScoreAndAccuracy) {
  for (int material : {78, 58, 30, 17}) {
    SCOPED_TRACE(material);
    EXPECT_NEAR(zq::expected_score(0, material), 0.5, 1e-12);
    EXPECT_NEAR(zq::expected_score(150, material) + zq::expected_score(-150, material), 1.0, 1e-12);
    EXPECT_GT(zq::expected_score(100, material), zq::expected_score(50, material));
    EXPECT_GT(zq::expected_score(50, material), 0.5);
    EXPECT_GT(zq::expected_score(1500, material), 0.95);
    EXPECT_EQ(zq::expected_score(zq::MATE_SCORE - 3, material), 1.0);
    EXPECT_EQ(zq::expected_score(-(zq::MATE_SCORE - 2), material), 0.0);
  }
  // The curve is read at the board's material (which way it leans is the
  // fit's: tests/test_uci_wdl.cpp holds its figures).
  EXPECT_NE(zq::expected_score(300, 20), zq::expected_score(300, 78));
  EXPECT_DOUBLE_EQ(zq::move_accuracy(0), 100.0);
  EXPECT_NEAR(zq::move_accuracy(zq::BLUNDER_DROP), 100 * std::exp(-4.5 * 0.175), 1e-9);
  EXPECT_LT(zq::move_accuracy(zq::BLUNDER_DROP), 50.0);
  EXPECT_GT(zq::move_accuracy(0.01), 95.0);
}

// The Ruy Lopez's 4.Ba4 is the book line: no mark at any depth. Below the
// judged depth nothing is marked; from it on the played move is measured
// at the depth the best move was, not one ply deeper (at depth 6 the
// swing between odd and even depths read as an inaccuracy).
TEST(Annotate, RuyLopezBishopRetreatIsNotMarked) {
  TempFolder dir("annotate_ruy");
  const std::string game = dir.file("ruy.pgn", "[White \"A\"]\n[Black \"B\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 *\n");
  for (int depth : {6, 8, 9, 10}) {
    const std::string out = dir.path + "/out.pgn";
    ASSERT_EQ(annotate(game + " --hash 16 --depth " + std::to_string(depth) + " --out " + out, "/dev/null"), 0);
    const std::string text = one_line(slurp(out));
    EXPECT_NE(text.find("4. Ba4 {[%eval "), std::string::npos) << "depth " << depth << ": " << text;
    EXPECT_EQ(text.find("$"), std::string::npos) << "depth " << depth << ": " << text;
  }
}

// A move of the book given is never judged, whatever the search thinks of
// it: here a book that answers 1.f3 e5 with the losing 2.g4.
TEST(Annotate, BookMoveIsNeverMarked) {
  TempFolder dir("annotate_book");
  zq::init_engine();
  ASSERT_EQ(zq::parse_fen("rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq e6 0 2"), 1);
  const uint64_t key = zq::polyglot_key();
  unsigned char entry[16] = {};
  for (int i = 0; i < 8; i++) entry[i] = static_cast<unsigned char>(key >> (56 - 8 * i));
  const int g2 = 14, g4 = 30;
  entry[8] = static_cast<unsigned char>((g2 << 6 | g4) >> 8);
  entry[9] = static_cast<unsigned char>(g2 << 6 | g4);
  entry[11] = 1;  // weight
  const std::string book = dir.file("book.bin", std::string(reinterpret_cast<const char*>(entry), sizeof entry));
  const std::string game = dir.file("g4.pgn", "[White \"A\"]\n[Black \"B\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n");
  const std::string out = dir.path + "/out.pgn";
  // Without the book the search calls 2.g4 what it is.
  ASSERT_EQ(annotate(game + " --hash 16 --depth 8 --out " + out, "/dev/null"), 0);
  EXPECT_NE(one_line(slurp(out)).find("2. g4 $4"), std::string::npos) << slurp(out);
  ASSERT_EQ(annotate(game + " --hash 16 --depth 8 --book " + book + " --out " + out, "/dev/null"), 0);
  const std::string text = one_line(slurp(out));
  EXPECT_NE(text.find("2. g4 {[%eval #-1]}"), std::string::npos) << text;
  EXPECT_EQ(text.find("$"), std::string::npos) << text;
}

// The outputs are tried before the analysis: an --out that cannot be
// written ends the run at once, an --svg folder is made as mkdir -p does,
// and a file without a game is told.
TEST(Annotate, OutputsAndInputAreCheckedFirst) {
  TempFolder dir("annotate_outputs");
  const std::string game = std::string(ZQ_TEST_DATA) + "/blunder.pgn";
  const std::string err = dir.path + "/err";
  // A minute a move would take seven minutes before the write.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(annotate(game + " --movetime 60000 --hash 16 --out /proc/zq_no/out.pgn", err), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, zq_test::SANITIZED_BUILD ? 20.0 : 5.0);
  EXPECT_NE(slurp(err).find("cannot write /proc/zq_no/out.pgn"), std::string::npos) << slurp(err);

  const std::string nested = dir.path + "/graphs/of/games";
  ASSERT_EQ(annotate(game + " --depth 4 --hash 16 --out " + dir.path + "/out.pgn --svg " + nested, err), 0)
      << slurp(err);
  EXPECT_EQ(slurp(nested + "/game-001.svg").rfind("<?xml", 0), 0u);

  const std::string file_in_the_way = dir.file("plain", "not a folder");
  EXPECT_EQ(annotate(game + " --depth 4 --hash 16 --svg " + file_in_the_way + "/graphs", err), 1);
  EXPECT_NE(slurp(err).find("cannot write in " + file_in_the_way + "/graphs"), std::string::npos) << slurp(err);

  for (const char* text : {"", "\n  \n", "{only a comment}\n"}) {
    const std::string empty = dir.file("empty.pgn", text);
    EXPECT_EQ(annotate(empty + " --depth 4 --out " + dir.path + "/none.pgn", err), 1) << "[" << text << "]";
    EXPECT_NE(slurp(err).find("no game to annotate in " + empty), std::string::npos) << slurp(err);
  }
}

}  // namespace
