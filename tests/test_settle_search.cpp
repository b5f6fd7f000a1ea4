// Settings changed while the helper threads may still be searching: during a
// "go" (the loop holds the line until the search ends) and right after its
// "bestmove", when the helpers are still on their way out. Four threads,
// every option and the commands that change what a search reads. Built with
// ThreadSanitizer (make test-tsan) a race ends the engine there and then,
// so the engine's survival is the whole verdict.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "knowledge/tablebase.h"
#include "tests/sanitized_build.h"
#include "tests/test_uci_session.h"

namespace zq_test {
namespace {

const std::string kTables = "/usr/share/gaviotatb/gtb4";
// Kings and a pawn each: the search reaches the three-man tables after a
// capture, in every thread.
const std::string kPawnEnding = "position fen 8/3p4/8/3k4/8/8/3P4/3K4 w - - 0 1";
const std::string kMiddlegame =
    "position fen r1bqk2r/1pppbppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQ1RK1 w kq - 4 6";

bool tables_installed() {
  struct stat st;
  return zq::tablebases_built_in() && stat((kTables + "/kpk.gtb.cp4").c_str(), &st) == 0;
}

struct Change {
  std::string during;  // sent while the search runs
  std::string after;   // sent the moment bestmove is read
};

std::string option(const std::string& name, const std::string& value = "") {
  return "setoption name " + name + (value.empty() ? "" : " value " + value);
}

TEST(SettleSearch, EveryOptionDuringAndRightAfterAFourThreadSearch) {
  const std::string weights = "/tmp/zq_settle_weights_" + std::to_string(getpid()) + ".txt";
  std::ofstream(weights) << "tempo_mg 40\ntempo_eg 30\n";
  std::vector<Change> changes = {
      {option("Hash", "8"), option("Hash", "16")},
      {option("Clear Hash"), option("Clear Hash")},
      {option("Threads", "3"), option("Threads", "4")},
      {option("MultiPV", "2"), option("MultiPV", "1")},
      {option("Move Overhead", "10"), option("Move Overhead", "0")},
      // The strength limit changes the style in force: strong at full
      // strength, classic at 1500.
      {option("UCI_Elo", "1500"), option("Style", "strong")},
      {option("UCI_LimitStrength", "true"), option("UCI_LimitStrength", "false")},
      {option("UCI_Elo", "2000"), option("Style", "classic")},
      {option("OwnBook", "false"), option("OwnBook", "true")},
      {option("BookFile", std::string(ZQ_TEST_DATA) + "/fixture_book.bin"), option("BookFile", "<empty>")},
      {option("UCI_AnalyseMode", "true"), option("UCI_AnalyseMode", "false")},
      {option("UCI_Chess960", "true"), option("UCI_Chess960", "false")},
      {option("Style", "strong"), option("Style", "classic")},
      {option("Style", "classic"), option("Style", "strong")},
      {option("WeightsFile", weights), option("WeightsFile", "<empty>")},
      {option("Style", "strong"), option("WeightsFile", weights)},
      {option("WeightsFile", "<empty>"), option("Style", "classic")},
      {"ucinewgame", "ucinewgame"},
      {kMiddlegame + " moves f1e1", kPawnEnding},
  };
  if (tables_installed()) {
    changes.push_back({option("GaviotaTbPath", kTables), option("GaviotaTbCache", "4")});
    changes.push_back({option("GaviotaTbCache", "8"), option("GaviotaTbPath", kTables)});
    changes.push_back({option("GaviotaTbPath", "<empty>"), option("GaviotaTbPath", kTables)});
  }
  Uci u;
  u.set("Threads", "4");
  if (tables_installed()) u.set("GaviotaTbPath", kTables);
  const int slack = SANITIZED_BUILD ? 10 : 1;
  int round = 0;
  for (const Change& c : changes) {
    // Each change once in the ending the tables decide and once in a
    // middlegame, whose searches read the whole evaluation.
    for (const std::string& position : {kPawnEnding, kMiddlegame}) {
      SCOPED_TRACE(c.during + " / " + c.after + " in " + position);
      u.s.send(position);
      u.s.mark();
      u.s.send("go infinite");
      ASSERT_TRUE(u.s.wait_for("info depth", 10000 * slack));
      u.s.send(c.during);
      u.s.send("stop");
      ASSERT_TRUE(u.s.wait_for("bestmove", 10000 * slack));
      u.s.send(c.after);
      u.s.mark();
      u.s.send("isready");
      ASSERT_TRUE(u.s.wait_for("readyok", 10000 * slack));
      // A timed search at once, so that helpers are still out when the
      // next change comes.
      u.s.mark();
      u.s.send("go movetime 20");
      ASSERT_TRUE(u.s.wait_for("bestmove", 10000 * slack));
      u.s.send(c.during);
      u.s.send(c.after);
      round++;
    }
  }
  u.s.mark();
  u.s.send("isready");
  EXPECT_TRUE(u.s.wait_for("readyok", 10000 * slack));
  u.s.send("quit");
  EXPECT_EQ(u.s.wait_exit(20000 * slack), 0) << "after " << round << " rounds";
  std::remove(weights.c_str());
}

// A GUI's own round: a short search, then a new tablebase cache, which
// closes and reopens the tables while helpers may still probe them.
TEST(SettleSearch, TablebaseCacheChangedAfterEveryMoveOfAFourThreadSearch) {
  if (!tables_installed())
    GTEST_SKIP() << (zq::tablebases_built_in() ? "the three-man tables (package gaviotatb) are not installed"
                                               : "built without libgaviotatb (package libgaviotatb-dev)");
  const int slack = SANITIZED_BUILD ? 10 : 1;
  Uci u;
  u.set("Threads", "4");
  u.set("GaviotaTbPath", kTables);
  for (int round = 0; round < 200; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    u.s.send(kPawnEnding);
    u.s.mark();
    u.s.send("go movetime 20");
    ASSERT_TRUE(u.s.wait_for("bestmove", 10000 * slack));
    u.set("GaviotaTbCache", std::to_string(1 + round % 32));
    u.s.mark();
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok", 10000 * slack));
  }
  u.s.send("quit");
  EXPECT_EQ(u.s.wait_exit(20000 * slack), 0);
}

}  // namespace
}  // namespace zq_test
