// UCI over pipes, as a GUI drives it.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sanitized_build.h"
#include "tests/session.h"
#include "tests/test_uci_session.h"

namespace {

using zq_test::Session;

using zq_test::Uci;

long long now_ms() { return zq_test::uci_clock_ms(); }

TEST(Uci, HandshakeNamesTheEngineAndItsOptions) {
  Session s(Session::PIPES);
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  const std::string out = s.output();
  EXPECT_NE(out.find("\nid name Zanquira II 2023\n"), std::string::npos);
  EXPECT_NE(out.find("id author "), std::string::npos);
  EXPECT_NE(out.find("option name Hash type spin default 256 min 1 max 4096\n"), std::string::npos);
  EXPECT_NE(out.find("option name Ponder type check default false\n"), std::string::npos);
  EXPECT_NE(out.find("option name Clear Hash type button\n"), std::string::npos);
  s.mark();
  s.send("isready");
  EXPECT_TRUE(s.wait_for("readyok"));
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

// A real game's moves with castling both ways, en passant and a promotion.
TEST(Uci, PositionWithSpecialMovesThenDepthSearch) {
  Uci u;
  const std::string game =
      "position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 g1f3 e7e6 d2d4 f8d6 f1d3 e8g8 "
      "e1g1 b8c6 a2a4 c8d7 a4a5 d8e8 a5a6 e8h5 a6b7 h5g4";
  u.s.send(game);
  std::string best = u.bestmove_after("go depth 6");
  EXPECT_TRUE(std::regex_search(best, std::regex("^bestmove [a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?$")))
      << best;
  EXPECT_GE(u.count("info depth"), 1);
  EXPECT_EQ(u.count("info string"), 0) << u.s.since_mark();
  // White's pawn on b7 takes the rook on a8 and promotes; the reply search
  // starts from there.
  u.s.send(game + " b7a8q");
  u.s.mark();
  u.s.send("isready");
  ASSERT_TRUE(u.s.wait_for("readyok"));
  EXPECT_EQ(u.count("info string"), 0) << u.s.since_mark();
}

TEST(Uci, MovetimeIsAnsweredWithinItsBudget) {
  Uci u;
  u.s.send("position startpos moves e2e4 e7e5 g1f3 b8c6");
  u.s.send("isready");
  ASSERT_TRUE(u.s.wait_for("readyok"));
  const long long start = now_ms();
  u.bestmove_after("go movetime 500");
  const long long took = now_ms() - start;
  EXPECT_LE(took, 500 + 50 + 100) << "movetime 500 took " << took << " ms";  // pipes and start-up slack
  EXPECT_GE(took, 250);
}

// The pipes and a loaded machine's scheduling of both ends. Under a
// sanitizer, on two cores shared with four-thread searches of the other
// tests, the engine's process waits for a core for hundreds of
// milliseconds (1,392 ms for a 1,000 ms move was seen): there the bound only
// says the move comes near its time, the Release run says how near.
constexpr long long MOVETIME_SLACK_MS = zq_test::SANITIZED_BUILD ? 700 : 60;

// A refused number does not undo the good one before it: the move time
// stands (the search may stop early, never at once).
TEST(Uci, ARefusedMovetimeKeepsTheGivenOne) {
  Uci u;
  u.s.send("position startpos moves e2e4 e7e5");
  const long long start = now_ms();
  const std::string out = u.search("go movetime 400 movetime -1");
  EXPECT_GE(now_ms() - start, 150) << out;
  EXPECT_NE(out.find("info string go movetime needs a number\n"), std::string::npos) << out;
}

// No time left on the clock, or none to spend: the move still comes from a
// search (one ply at least), never the first legal move unsearched.
TEST(Uci, AnEmptyClockStillPlaysASearchedMove) {
  Uci u;
  for (const char* go : {"go wtime 0 btime 0", "go wtime -5 btime -5", "go movetime 1", "go movetime 0 winc 0"}) {
    u.s.send("position startpos moves e2e4 e7e5");
    const std::string out = u.search(go);
    const size_t info = out.rfind("info depth");
    ASSERT_NE(info, std::string::npos) << go << ": " << out;
    EXPECT_TRUE(std::regex_search(out.substr(info), std::regex("^info depth [0-9]+ .*nodes [1-9][0-9]* .*pv ")))
        << go << ": " << out;
    EXPECT_EQ(out.find("bestmove b1a3"), std::string::npos) << go << ": " << out;
  }
}

// The strong style spends a move time whole, and ends within it even with
// a Move Overhead to keep off it; several lines keep the style's time use.
TEST(Uci, StrongMovetimeIsSpentAlmostWholeAndNeverExceeded) {
  struct Case {
    int overhead_ms, movetime_ms, least_ms, lines;
  } cases[] = {{0, 1000, 850, 1}, {200, 1000, 650, 1}, {0, 1000, 850, 2}};
  for (const Case& c : cases) {
    Uci u;
    u.set("Style", "strong");
    u.set("Move Overhead", std::to_string(c.overhead_ms));
    u.set("MultiPV", std::to_string(c.lines));
    u.s.send("position fen r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1");
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok"));
    const long long start = now_ms();
    u.bestmove_after("go movetime " + std::to_string(c.movetime_ms));
    const long long took = now_ms() - start;
    const std::string which = "overhead " + std::to_string(c.overhead_ms) + " lines " + std::to_string(c.lines);
    EXPECT_LE(took, c.movetime_ms - c.overhead_ms + MOVETIME_SLACK_MS) << which;
    EXPECT_GE(took, c.least_ms) << which;
  }
}

TEST(Uci, IsreadyDuringSearchAndStopAfterInfinite) {
  Uci u;
  u.s.send("position startpos");
  u.s.mark();
  u.s.send("go infinite");
  u.s.drain(300);
  u.s.send("isready");
  ASSERT_TRUE(u.s.wait_for("readyok", 2000));
  // An infinite search never answers by itself.
  u.s.drain(300);
  EXPECT_EQ(u.count("bestmove"), 0);
  u.s.send("stop");
  ASSERT_TRUE(u.s.wait_for("bestmove", 3000));
  u.s.drain(200);
  EXPECT_EQ(u.count("bestmove"), 1);
}

// A GUI that sends many lines while the engine thinks loses none of them:
// they are handled in order once the search ends.
TEST(Uci, ManyLinesDuringASearchAreAllKept) {
  Uci u;
  u.s.send("position startpos");
  u.s.mark();
  u.s.send("go infinite");
  u.s.drain(200);
  for (int i = 0; i < 40; i++) u.s.send("position startpos moves e2e4");
  u.s.send("position fen 8/8/8/4k3/8/8/8/R3K3 w - - 0 1");
  u.s.send("go depth 4");
  u.s.send("stop");
  ASSERT_TRUE(u.s.wait_for("bestmove", 3000));
  // The held "go" searches the last position given: a rook or king move.
  for (int waited = 0; u.count("bestmove") < 2 && waited < 20000; waited += 100) u.s.drain(100);
  u.s.drain(100);
  const std::string out = u.s.since_mark();
  ASSERT_EQ(u.count("bestmove"), 2) << out;
  const size_t at = out.rfind("bestmove ");
  const std::string from = out.substr(at + 9, 2);
  EXPECT_TRUE(from == "a1" || from == "e1") << out;
}

TEST(Uci, InfiniteSearchThatEndsEarlyStillWaitsForStop) {
  Uci u;
  // Mate in one: the search is over at once, the answer waits for "stop".
  u.s.send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  u.s.mark();
  u.s.send("go infinite depth 3");
  u.s.drain(500);
  EXPECT_EQ(u.count("bestmove"), 0);
  u.s.send("stop");
  ASSERT_TRUE(u.s.wait_for("bestmove d1d8", 3000)) << u.s.since_mark();
  EXPECT_NE(u.s.since_mark().find("score mate 1"), std::string::npos) << u.s.since_mark();
}

// "quit" or the end of input during a search ends the run at once, with
// no answer: status 0 for "quit", 1 for the end of input.
TEST(Uci, QuitOrEndOfInputDuringASearchLeaves) {
  // A search that runs, then one that has ended and waits for "stop".
  for (const char* go : {"go infinite", "go infinite depth 1"}) {
    for (const bool quit : {true, false}) {
      Uci u;
      u.s.send("position startpos");
      u.s.mark();
      u.s.send(go);
      u.s.drain(200);
      if (quit)
        u.s.send("quit");
      else
        u.s.close_input();
      EXPECT_EQ(u.s.wait_exit(3000), quit ? 0 : 1) << go;
      EXPECT_EQ(u.count("bestmove"), 0) << go << "\n" << u.s.since_mark();
    }
  }
}

TEST(Uci, PonderThenPonderhitThenStop) {
  Uci u;
  u.s.send("position startpos moves e2e4 e7e5");
  u.s.mark();
  u.s.send("go ponder wtime 20000 btime 20000");
  u.s.drain(300);
  EXPECT_EQ(u.count("bestmove"), 0);
  u.s.send("ponderhit");
  // Now a normal search on its budget (20000 / 20 = 1000 ms at most twice).
  ASSERT_TRUE(u.s.wait_for("bestmove", 10000));
  u.s.send("stop");  // late: nothing runs, nothing more is printed
  u.s.drain(300);
  EXPECT_EQ(u.count("bestmove"), 1);
}

TEST(Uci, ClockBudgetMatchesTheProtocolRule) {
  Uci u;
  // 6000 ms against 3000 for the opponent, no increment: 6000 / 20 = 300 ms,
  // so the answer comes well before a second even with the extensions.
  u.s.send("position startpos moves d2d4 d7d5");
  u.s.send("isready");
  ASSERT_TRUE(u.s.wait_for("readyok"));
  const long long start = now_ms();
  u.bestmove_after("go wtime 6000 btime 3000 winc 0 binc 0");
  EXPECT_LE(now_ms() - start, 1000);
}

TEST(Uci, HashResizeAndClear) {
  Uci u;
  for (const char* line : {"setoption name Hash value 16", "setoption name Hash value 64",
                           "setoption name Clear Hash", "setoption name Ponder value true"}) {
    u.s.send(line);
  }
  u.s.send("position startpos");
  std::string best = u.bestmove_after("go depth 4");
  EXPECT_EQ(best.rfind("bestmove ", 0), 0u);
  EXPECT_EQ(u.count("info string"), 0) << u.s.since_mark();
}

TEST(Uci, BadInputIsRefusedAndTheEngineStaysReady) {
  Uci u;
  const char* bad[] = {"foo", "position", "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
                       "position startpos moves e2e5", "go depth", "setoption name Hash value lots",
                       "setoption name Nonsense value 3", "position nonsense"};
  for (const char* line : bad) {
    u.s.mark();
    u.s.send(line);
    ASSERT_TRUE(u.s.wait_for("info string", 3000)) << line;
  }
  // The position is still whole: a search from the last good one works.
  u.s.send("position startpos moves e2e4");
  std::string best = u.bestmove_after("go depth 3");
  EXPECT_EQ(best.rfind("bestmove ", 0), 0u);
  u.s.send("quit");
  EXPECT_EQ(u.s.wait_exit(), 0);
}

// A promotion keeps its letter wherever a move is written or read: in the
// "pv" of the info lines, in bestmove and ponder, and in searchmoves.
TEST(Uci, UnderpromotionsKeepTheirLetter) {
  const struct {
    const char* position;
    const char* go;
    const char* best;  // bestmove, and the first move of the last pv
  } cases[] = {
      // The knight forks king and queen.
      {"position fen 8/1k1P1q2/8/8/8/8/8/7K w - - 0 1", "go depth 8", "d7d8n"},
      // The queen wins more, but the search may play only the knight.
      {"position fen 8/4P3/8/8/8/8/k7/7K w - - 0 1", "go depth 3 searchmoves e7e8n", "e7e8n"},
      {"position fen 8/4P3/8/8/8/8/k7/7K w - - 0 1", "go depth 3 searchmoves e7e8r e7e8b", "e7e8r"},
  };
  for (const auto& c : cases) {
    Uci u;
    u.s.send(c.position);
    const std::string out = u.search(c.go);
    const std::string best = out.substr(out.rfind("bestmove "));
    EXPECT_EQ(best.substr(0, 14), std::string("bestmove ") + c.best) << c.position << "\n" << out;
    const size_t last = out.rfind(" pv ");
    ASSERT_NE(last, std::string::npos) << out;
    EXPECT_EQ(out.substr(last + 4, 5), c.best) << c.position << "\n" << out;
    EXPECT_EQ(u.count("info string"), 0) << out;
  }
}

TEST(Uci, NoLegalMoveAnswersNullMove) {
  Uci u;
  u.s.send("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // stalemate
  EXPECT_EQ(u.bestmove_after("go depth 3"), "bestmove 0000");
  u.s.send("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");  // mated
  EXPECT_EQ(u.bestmove_after("go movetime 100"), "bestmove 0000");
}

// Every "info" line of a search says something new: no line repeats the one
// before it, nor its depth, score and principal variation with other counts.
TEST(Uci, NoInfoLineIsRepeated) {
  Uci u;
  u.s.send("position startpos moves e2e4 e7e5");
  const std::string best = u.bestmove_after("go depth 9");
  std::vector<std::string> lines, gists;
  std::istringstream out(u.s.since_mark());
  // The line without its counts: " time T nodes N nps S" runs up to " pv".
  auto gist = [](const std::string& line) {
    const size_t from = line.find(" time ");
    const size_t to = line.find(" pv", from);
    return line.substr(0, from) + (to == std::string::npos ? "" : line.substr(to));
  };
  std::string previous;
  for (std::string line; std::getline(out, line); previous = line) {
    EXPECT_NE(line, previous) << u.s.since_mark();
    if (line.rfind("info depth", 0) != 0) continue;
    lines.push_back(line);
    gists.push_back(gist(line));
  }
  ASSERT_GE(lines.size(), 9u) << u.s.since_mark();
  for (size_t i = 1; i < lines.size(); i++) {
    EXPECT_NE(lines[i], lines[i - 1]) << u.s.since_mark();
    EXPECT_NE(gists[i], gists[i - 1]) << u.s.since_mark();
  }
  EXPECT_EQ(lines.front().rfind("info depth 1 ", 0), 0u) << lines.front();
  EXPECT_NE(lines.back().find("info depth 9 "), std::string::npos) << lines.back();
  // The board is the GUI's: the search leaves it as the position set it.
  u.s.send("position startpos moves e2e4 e7e5");
  EXPECT_EQ(u.bestmove_after("go depth 9").substr(0, 13), best.substr(0, 13));
}

// With --debug-budget every "go" says the budget it chose, as an "info
// string"; without it there is no such line.
TEST(Uci, DebugBudgetLine) {
  struct Case {
    const char* go;
    const char* line;
  };
  const Case cases[] = {
      {"go wtime 6000 btime 3000", "info string budget 300 ms moves_to_go 20 longest 600 ms\n"},
      {"go wtime 10000 btime 10000 movestogo 10", "info string budget 1000 ms moves_to_go 10 longest 2000 ms\n"},
      {"go wtime 5000 btime 5000 movestogo 3", "info string budget 1333 ms moves_to_go 3 longest 1333 ms\n"},
      {"go movetime 200", "info string budget 200 ms moves_to_go 20 longest 200 ms\n"},
  };
  Session s(Session::PIPES, "--debug-budget");
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  for (const Case& c : cases) {
    s.send("position startpos moves d2d4 d7d5");
    s.mark();
    s.send(c.go);
    // The line comes before the search, which need not run its budget.
    ASSERT_TRUE(s.wait_for("info string budget ", 20000)) << c.go;
    s.send("stop");
    ASSERT_TRUE(s.wait_for("bestmove", 20000)) << c.go;
    EXPECT_EQ(s.since_mark().rfind(c.line, 0), 0u) << c.go << "\n" << s.since_mark();
  }
  Uci plain;
  plain.s.send("position startpos moves d2d4 d7d5");
  plain.bestmove_after("go wtime 6000 btime 3000");
  EXPECT_EQ(plain.count("budget"), 0);
}

}  // namespace
