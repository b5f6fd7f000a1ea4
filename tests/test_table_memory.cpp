// The transposition table is in memory before a game's first search: once
// the engine said it is ready (UCI's readyok, at start-up and after
// ucinewgame) or has read CECP's "new" or the console's NEW, the process's
// resident memory holds the whole table, so that no move's clock pays for
// mapping and zeroing it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/session.h"

namespace {

using zq_test::Session;

constexpr long TABLE_MB = 64;  // --hash: small enough for the sanitizer build

// Resident memory of process pid in megabytes, or -1.
long resident_mb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}

TEST(TableMemory, ResidentOnceUciSaysReady) {
  Session s(Session::PIPES, "--hash " + std::to_string(TABLE_MB));
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  for (const char* first : {"", "ucinewgame"}) {
    s.mark();
    if (*first) s.send(first);
    s.send("isready");
    ASSERT_TRUE(s.wait_for("readyok"));
    EXPECT_GE(resident_mb(s.pid()), TABLE_MB) << (*first ? first : "start-up");
  }
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(TableMemory, ResidentAtCecpNewAndConsoleNew) {
  for (const bool cecp : {true, false}) {
    Session s(Session::PIPES, "--hash " + std::to_string(TABLE_MB));
    if (cecp) {
      s.send("xboard");
      s.send("new");
      s.send("ping 1");
      ASSERT_TRUE(s.wait_for("pong 1"));
    } else {
      ASSERT_TRUE(s.wait_for("Su jugada"));
      s.mark();
      // The board that D prints comes after NEW is done.
      s.send("NEW");
      s.send("D");
      ASSERT_TRUE(s.wait_for("BLANCAS JUEGAN")) << s.output();
    }
    EXPECT_GE(resident_mb(s.pid()), TABLE_MB) << (cecp ? "new" : "NEW");
  }
}

}  // namespace
