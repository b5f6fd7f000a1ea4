// The parallel search over pipes: several threads play legal moves, stop at
// once, count every thread's nodes, and leave with the process.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/position.h"
#include "search/start_up.h"
#include "tests/sanitized_build.h"
#include "tests/engine_fixture.h"
#include "tests/session.h"
#include "tests/test_xboard_session.h"
#include "notation/move_text.h"

namespace {

using zq_test::clock_ms;
using zq_test::Session;

// "stop" to bestmove; the sanitizers slow the engine down several times.
constexpr long long STOP_MS = zq_test::SANITIZED_BUILD ? 1000 : 50;

// Cores this process may run on: with fewer than the engine's threads, the
// main thread waits its turn among them.
long long cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n > 0 ? n : 1;
}

// The stop bound for a search on that many threads.
long long stop_bound(long long threads) {
  const long long share = threads > cores() ? (threads + cores() - 1) / cores() : 1;
  return STOP_MS * share;
}

constexpr const char* MIDDLE = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9";

class Threads : public zq::EngineTest {
 protected:
  // True when move (coordinate text) is legal after fen and the moves before.
  static bool legal_after(const std::string& fen, const std::vector<std::string>& before, const std::string& move) {
    if (!zq::parse_fen(fen.c_str())) return false;
    for (const std::string& m : before) {
      char text[8];
      std::snprintf(text, sizeof text, "%s", m.c_str());
      if (!zq::parse_move(text)) return false;
    }
    char text[8];
    std::snprintf(text, sizeof text, "%s", move.c_str());
    return static_cast<bool>(zq::parse_move(text));
  }
};

struct Uci {
  Session s;
  explicit Uci(int threads) : s(Session::PIPES) {
    s.send("uci");
    EXPECT_TRUE(s.wait_for("uciok"));
    s.send("setoption name Threads value " + std::to_string(threads));
    s.send("isready");
    EXPECT_TRUE(s.wait_for("readyok"));
    s.mark();
  }
  // The move of the next bestmove line after the mark.
  std::string best_move(int timeout_ms) {
    EXPECT_TRUE(s.wait_for("bestmove", timeout_ms)) << s.output().substr(s.output().size() > 3000 ? s.output().size() - 3000 : 0);
    s.wait_for_end_of_line(1000);
    const std::string out = s.since_mark();
    const size_t at = out.find("bestmove ") + 9;
    return out.substr(at, out.find_first_of(" \n", at) - at);
  }
  int count(const std::string& needle) const {
    const std::string out = s.since_mark();
    int n = 0;
    for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) n++;
    return n;
  }
  // Ends the process; its status (a sanitizer report makes it fail).
  int quit() {
    s.send("quit");
    return s.wait_exit(20000);
  }
};

TEST_F(Threads, StopGivesOneLegalBestmoveAtOnceTwentyTimes) {
  Uci u(8);
  std::vector<long long> times;
  for (int i = 0; i < 20; i++) {
    u.s.send(std::string("position fen ") + MIDDLE);
    u.s.mark();
    u.s.send("go infinite");
    u.s.drain(i % 2 ? 150 : 40);
    if (i == 0) {
      u.s.send("isready");
      ASSERT_TRUE(u.s.wait_for("readyok", 2000));
    }
    EXPECT_EQ(u.count("bestmove"), 0);
    const long long sent = clock_ms();
    u.s.send("stop");
    const std::string move = u.best_move(5000);
    const long long took = clock_ms() - sent;
    times.push_back(took);
    // A loaded machine can delay a single answer.
    EXPECT_LE(took, 5 * stop_bound(8)) << "round " << i;
    EXPECT_TRUE(legal_after(MIDDLE, {}, move)) << move;
    u.s.drain(20);
    EXPECT_EQ(u.count("bestmove"), 1);
  }
  std::sort(times.begin(), times.end());
  EXPECT_LE(times[times.size() / 2], stop_bound(8));
  EXPECT_EQ(u.quit(), 0);
}

// Every "info" line's node count in text.
std::vector<unsigned long long> info_nodes(const std::string& text) {
  std::vector<unsigned long long> counts;
  for (size_t at = text.find(" nodes "); at != std::string::npos; at = text.find(" nodes ", at + 1))
    counts.push_back(std::stoull(text.substr(at + 7)));
  return counts;
}

TEST_F(Threads, GoNodesCountsEveryThread) {
  // Counting the main thread alone, the search would run to its limit while
  // the others add three times as much: the reports must stay near the limit.
  Uci u(4);
  u.s.send(std::string("position fen ") + MIDDLE);
  u.s.send("go nodes 400000");
  const std::string move = u.best_move(30000);
  EXPECT_TRUE(legal_after(MIDDLE, {}, move)) << move;
  const std::vector<unsigned long long> counts = info_nodes(u.s.since_mark());
  ASSERT_FALSE(counts.empty());
  // Every thread looks at the total every few thousand of its own nodes:
  // the total passes the limit by a fraction, however the threads share the
  // cores. How far the main thread got before the limit depends on that
  // sharing, so the last line it finished only has to count something.
  EXPECT_LE(counts.back(), 600000ull) << u.s.since_mark();
  EXPECT_GT(counts.back(), 0ull);
  EXPECT_EQ(u.quit(), 0);
}

TEST_F(Threads, PlaysLegalMovesWithChangesOfThreadsPonderAndClearHash) {
  Uci u(4);
  const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  std::vector<std::string> moves;
  const int threads[] = {4, 1, 3, 8};
  for (int ply = 0; ply < 16; ply++) {
    if (ply % 4 == 0) {
      u.s.send("setoption name Threads value " + std::to_string(threads[ply / 4]));
      u.s.send(ply == 8 ? "setoption name Clear Hash" : "ucinewgame");
    }
    std::string line = "position fen " + start + " moves";
    for (const std::string& m : moves) line += " " + m;
    u.s.send(line);
    u.s.mark();
    std::string move;
    if (ply % 3 == 1) {
      // Pondering, then the opponent plays the expected move.
      u.s.send("go ponder wtime 2000 btime 2000");
      u.s.drain(100);
      EXPECT_EQ(u.count("bestmove"), 0);
      u.s.send("ponderhit");
      move = u.best_move(5000);
    } else if (ply % 3 == 2) {
      u.s.send("go wtime 3000 btime 3000 winc 50 binc 50");
      move = u.best_move(5000);
    } else {
      u.s.send("go movetime 100");
      move = u.best_move(5000);
    }
    ASSERT_TRUE(legal_after(start, moves, move)) << ply << " " << move;
    moves.push_back(move);
  }
  EXPECT_EQ(u.quit(), 0);
}

TEST_F(Threads, QuitDuringTheSearchEndsEveryThread) {
  Uci u(8);
  u.s.send(std::string("position fen ") + MIDDLE);
  u.s.send("go infinite");
  u.s.drain(200);
  const long long sent = clock_ms();
  EXPECT_EQ(u.quit(), 0);
  EXPECT_LE(clock_ms() - sent, 20 * stop_bound(8));
}

TEST_F(Threads, XboardWithThreadsFromTheCommandLine) {
  Session s(Session::PIPES, "--threads 4 --hash 64");
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("done=1\n"));
  s.send("new");
  s.send("post");
  s.send(std::string("setboard ") + MIDDLE);
  s.send("st 1");
  s.mark();
  s.send("go");
  s.drain(300);
  // "?": the move now.
  const long long sent = clock_ms();
  s.send("?");
  ASSERT_TRUE(s.wait_for("move ", 3000)) << s.since_mark();
  EXPECT_LE(clock_ms() - sent, 4 * stop_bound(4));
  s.wait_for_end_of_line(1000);
  const std::string out = s.since_mark();
  const size_t at = out.find("move ") + 5;
  EXPECT_TRUE(legal_after(MIDDLE, {}, out.substr(at, out.find('\n', at) - at))) << out;
  // Analysis to its end.
  s.send("analyze");
  s.drain(300);
  s.send("exit");
  s.send("quit");
  EXPECT_EQ(s.wait_exit(20000), 0);
}

}  // namespace
