// Gaviota tablebases with Debian's three-man tables (package gaviotatb):
// exact probe values, the root move they choose, positions the built-in
// king-and-pawn rules misjudge, the in-search probe, and the faulty folders.
// Skipped with a message when the library or the tables are not installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/position.h"
#include "core/score.h"
#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "search/start_up.h"
#include "knowledge/tablebase.h"
#include "tests/engine_fixture.h"
#include "tests/session.h"
#include "notation/move_text.h"

namespace zq {
namespace {

const std::string kTables = "/usr/share/gaviotatb/gtb4";

bool tables_installed() {
  struct stat st;
  return tablebases_built_in() && stat((kTables + "/kpk.gtb.cp4").c_str(), &st) == 0;
}

#define SKIP_WITHOUT_TABLES()                                                                         \
  if (!tables_installed())                                                                            \
  GTEST_SKIP() << (tablebases_built_in() ? "the three-man tables (package gaviotatb) are not installed" \
                                         : "built without libgaviotatb (package libgaviotatb-dev)")

class TablebaseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (tables_installed()) {
      ASSERT_EQ(open_tablebases(kTables.c_str(), 8), nullptr);
    }
  }
  void TearDown() override { open_tablebases("", 8); }
};

struct ProbeCase {
  const char* fen;
  int score;  // for the side to move, at the root
};

TEST_F(TablebaseTest, ProbesGiveTheExactValue) {
  SKIP_WITHOUT_TABLES();
  const ProbeCase cases[] = {
      {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", MATE_SCORE - 15},    // king and queen: mate in 8
      {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -(MATE_SCORE - 16)},  // the same, Black to move
      {"8/8/8/8/8/4k3/8/4K2R w - - 0 1", MATE_SCORE - 19},    // king and rook: mate in 10
      {"8/8/8/8/8/4k3/8/4K2R b - - 0 1", -(MATE_SCORE - 28)},
      {"8/8/8/8/8/8/P1k5/K7 w - - 0 1", MATE_SCORE - 27},      // king and pawn, won
      {"7k/8/8/8/8/8/K4P2/8 w - - 0 1", 0},                    // drawn, the built-in rules call it won
      {"8/8/8/8/8/2k5/K1P5/8 w - - 0 1", 0},
      {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -(MATE_SCORE - 24)},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},                   // stalemate
  };
  for (const ProbeCase& c : cases) {
    ASSERT_TRUE(parse_fen(c.fen, true)) << c.fen;
    ply = 0;
    int score = 12345;
    ASSERT_TRUE(probe_tablebase(&score, false)) << c.fen;
    EXPECT_EQ(score, c.score) << c.fen;
  }
  // Castling rights and four men are not in the tables.
  ASSERT_TRUE(parse_fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1", true));
  int score = 0;
  EXPECT_FALSE(probe_tablebase(&score, false));
  ASSERT_TRUE(parse_fen("4k3/8/8/8/8/8/7p/4K2R w - - 0 1", true));
  EXPECT_FALSE(tablebase_may_hold());
}

// The root slot the tables choose, with its score, as a coordinate text.
std::string root_choice(const char* fen, int* score) {
  EXPECT_TRUE(parse_fen(fen, true));
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  const int m = move_start[1];
  mark_illegal_root_moves(m);
  const int slot = tablebase_root_slot(m, score);
  return slot < 0 ? "" : coordinate_text(slot);
}

TEST_F(TablebaseTest, RootMoveKeepsTheBestValue) {
  SKIP_WITHOUT_TABLES();
  int score = 0;
  // The only drawing move of the defence (every other one loses).
  EXPECT_EQ(root_choice("8/4k3/8/3KP3/8/8/8/8 b - - 0 1", &score), "e7d7");
  EXPECT_EQ(score, 0);
  // Lost: the longer resistance (Kf8 is mated two plies sooner).
  EXPECT_EQ(root_choice("4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", &score), "e8d8");
  EXPECT_EQ(score, -(MATE_SCORE - 24));
  // Won: a move that keeps the shortest mate.
  const std::string win = root_choice("8/8/8/8/8/4k3/8/4K2R w - - 0 1", &score);
  EXPECT_EQ(score, MATE_SCORE - 19);
  EXPECT_NE(win, "");
  // Four men: not a position of the tables.
  EXPECT_EQ(root_choice("4k3/8/8/8/8/8/7p/4K2R w - - 0 1", &score), "");
}

using zq_test::Session;

struct UciTb {
  Session s{Session::PIPES};
  explicit UciTb(const std::string& path) {
    s.send("uci");
    EXPECT_TRUE(s.wait_for("uciok"));
    if (!path.empty()) s.send("setoption name GaviotaTbPath value " + path);
  }
  // The last info line and the bestmove line of a search.
  std::string search(const std::string& position, const std::string& go) {
    s.mark();
    s.send("position fen " + position);
    s.send(go);
    EXPECT_TRUE(s.wait_for("bestmove", 20000)) << position;
    s.wait_for_end_of_line(500);
    const std::string out = s.since_mark();
    const size_t info = out.rfind("info depth");
    return info == std::string::npos ? out : out.substr(info);
  }
};

TEST(TablebaseUci, OptionsAndTheMisjudgedEndingsComeOutRight) {
  if (!tables_installed()) GTEST_SKIP() << "no libgaviotatb or no three-man tables (gaviotatb)";
  // The built-in rules and a 12-ply search call this pawn ending won.
  {
    UciTb without("");
    const std::string line = without.search("7k/8/8/8/8/8/K4P2/8 w - - 0 1", "go depth 12");
    EXPECT_NE(line.find("score cp 440"), std::string::npos) << line;
  }
  UciTb with(kTables);
  EXPECT_NE(with.s.output().find("option name GaviotaTbPath type string default <empty>\n"), std::string::npos);
  EXPECT_NE(with.s.output().find("option name GaviotaTbCache type spin default 32 min 1 max 1024\n"),
            std::string::npos);
  std::string line = with.search("7k/8/8/8/8/8/K4P2/8 w - - 0 1", "go movetime 2000");
  EXPECT_NE(line.find("score cp 0 time"), std::string::npos) << line;
  EXPECT_NE(line.find(" nodes 0 "), std::string::npos) << line;
  line = with.search("8/8/8/8/8/8/P1k5/K7 w - - 0 1", "go movetime 2000");
  EXPECT_NE(line.find("score mate 14 "), std::string::npos) << line;
  line = with.search("8/4k3/8/3KP3/8/8/8/8 b - - 0 1", "go movetime 2000");
  EXPECT_NE(line.find("score cp 0 time"), std::string::npos) << line;
  EXPECT_NE(line.find("bestmove e7d7"), std::string::npos) << line;
  // Analysis searches, with the tables' values below the root.
  with.s.mark();
  with.s.send("position fen 8/8/8/8/8/4k3/8/4K2R w - - 0 1");
  with.s.send("go infinite");
  ASSERT_TRUE(with.s.wait_for(" score mate 10 "));
  with.s.send("stop");
  ASSERT_TRUE(with.s.wait_for("bestmove"));
  EXPECT_EQ(with.s.since_mark().find(" nodes 0 "), std::string::npos);
  // Four men: the search probes once the rook takes the pawn.
  line = with.search("8/8/8/8/3k4/8/3p4/3RK3 w - - 0 1", "go depth 6");
  EXPECT_NE(line.find("score mate "), std::string::npos) << line;
  with.s.send("quit");
  EXPECT_EQ(with.s.wait_exit(), 0);
}

TEST(TablebaseUci, FaultyFoldersAreToldAndTheEnginePlaysOn) {
  if (!tablebases_built_in()) GTEST_SKIP() << "built without libgaviotatb (package libgaviotatb-dev)";
  const std::string empty = testing::TempDir() + "zq_no_tables";
  const std::string damaged = testing::TempDir() + "zq_damaged_tables";
  mkdir(empty.c_str(), 0700);
  mkdir(damaged.c_str(), 0700);
  {
    std::ofstream f(damaged + "/kqk.gtb.cp4", std::ios::binary);
    for (int i = 0; i < 5000; i++) f.put(static_cast<char>((i * 7919 + 13) % 251));
  }
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {"/no/such/folder", "info string Gaviota tablebases: no folder /no/such/folder, no tables loaded\n"},
      {empty, "info string Gaviota tablebases: no table files in " + empty + "\n"},
      {damaged, "info string Gaviota tablebases in " + damaged + ": a table file is damaged, no tables loaded\n"},
  };
  for (const Case& c : cases) {
    UciTb u(c.path);
    EXPECT_TRUE(u.s.wait_for(c.message)) << u.s.output();
    const std::string line = u.search("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "go depth 4");
    EXPECT_NE(line.find("bestmove "), std::string::npos) << line;
    u.s.send("quit");
    EXPECT_EQ(u.s.wait_exit(), 0) << c.path;
  }
}

TEST(TablebaseCecp, CommandLineFolderAndItsFault) {
  if (!tablebases_built_in()) GTEST_SKIP() << "built without libgaviotatb (package libgaviotatb-dev)";
  Session s(Session::PIPES, "--gaviota /no/such/folder");
  ASSERT_TRUE(s.wait_for("Gaviota tablebases: no folder /no/such/folder, no tables loaded\n"));
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("tellusererror Gaviota tablebases: no folder /no/such/folder, no tables loaded\n"));
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

// Under CECP a move from the tables comes with one thinking line: the exact
// score (0 for a draw, the mate score for a mate) and the move, so that the
// GUI's engine window is not left empty. A book move adds no line.
TEST(TablebaseCecp, RootMoveHasItsThinkingLine) {
  SKIP_WITHOUT_TABLES();
  using zq_test::Session;
  Session s(Session::PIPES, "--gaviota " + kTables);
  s.send("xboard");
  s.send("protover 2");
  s.send("post");
  ASSERT_TRUE(s.wait_for("done=1\n"));
  const struct {
    const char* fen;
    const char* line;  // the thinking line and the move line, ahead of its time and nodes
    const char* move;
  } cases[] = {
      {"1K6/8/3k1P2/8/8/8/8/8 b - - 0 1", "1      0 ", "Kd6-e6 \nmove d6e6"},
      {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "1  31998 ", "Ra1-a8 \nmove a1a8"},
  };
  for (const auto& c : cases) {
    s.mark();
    s.send(std::string("setboard ") + c.fen);
    s.send("sd 10");
    s.send("go");
    ASSERT_TRUE(s.wait_for(std::string(c.move) + "  \n")) << c.fen << "\n" << s.since_mark();
    const std::string out = s.since_mark();
    EXPECT_EQ(out.rfind(c.line, 0), 0u) << c.fen << "\n" << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << "one line before the move\n" << out;
    s.send("force");
  }
  // The built-in book's first move: no thinking line.
  s.send("new");
  s.mark();
  s.send("go");
  ASSERT_TRUE(s.wait_for("move d2d4"));
  s.drain(100);
  EXPECT_EQ(s.since_mark(), "move d2d4  \n");
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace zq
