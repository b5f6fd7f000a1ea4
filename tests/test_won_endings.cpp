// Won endings played out over the protocol: the engine, with the pieces, at
// 40 moves in 10 seconds against Debian's Stockfish defending the bare king,
// must mate within the fifty-move rule. Stockfish also judges every move's
// legality and the final mate.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/session.h"
#include "tests/test_xboard_session.h"

namespace {

using namespace zq_test;

constexpr const char* STOCKFISH = "/usr/games/stockfish";

// Stockfish over UCI: the legal moves of a position, its best defence, and
// whether the side to move is in check.
class Defender {
 public:
  Defender() : s_(Session::PIPES, "", STOCKFISH) {
    s_.send("uci");
    EXPECT_TRUE(s_.wait_for("uciok\n"));
    s_.send("isready");
    EXPECT_TRUE(s_.wait_for("readyok\n"));
  }
  ~Defender() { s_.send("quit"); }

  void position(const std::string& fen, const std::vector<std::string>& moves) {
    std::string line = "position fen " + fen;
    if (!moves.empty()) {
      line += " moves";
      for (const auto& m : moves) line += " " + m;
    }
    s_.send(line);
  }

  std::vector<std::string> legal_moves() {
    s_.mark();
    s_.send("go perft 1");
    EXPECT_TRUE(s_.wait_for("Nodes searched"));
    std::vector<std::string> moves;
    std::istringstream in(s_.since_mark());
    for (std::string l; std::getline(in, l);) {
      const size_t colon = l.find(':');
      if (colon >= 4 && colon <= 5 && l[0] >= 'a' && l[0] <= 'h') moves.push_back(l.substr(0, colon));
    }
    return moves;
  }

  bool in_check() {
    s_.mark();
    s_.send("d");
    EXPECT_TRUE(s_.wait_for("Checkers:"));
    EXPECT_TRUE(s_.wait_for_end_of_line());
    const std::string out = s_.since_mark();
    const size_t at = out.find("Checkers:") + 9;
    const std::string rest = out.substr(at, out.find('\n', at) - at);
    return rest.find_first_not_of(' ') != std::string::npos;
  }

  // A fixed node count: the defence is the same whatever the machine's load.
  std::string best_move(int nodes) {
    s_.mark();
    s_.send("go nodes " + std::to_string(nodes));
    EXPECT_TRUE(s_.wait_for("bestmove ", 10000));
    EXPECT_TRUE(s_.wait_for_end_of_line());
    const std::string out = s_.since_mark();
    const size_t at = out.find("bestmove ") + 9;
    return out.substr(at, out.find_first_of(" \n", at) - at);
  }

 private:
  Session s_;
};

struct WonEnding {
  const char* what;
  const char* fen;  // White has the pieces
};

// Hard starts: pieces far from the kings, the lone king in the centre, the
// bishop-and-knight king in the corner the bishop cannot cover, the lone
// king to move first.
const WonEnding kWonEndings[] = {
    {"rook far from both kings", "R7/8/8/4k3/8/8/8/7K w - - 0 1"},
    {"rook, lone king central and to move", "8/8/8/3k4/8/8/8/K6R b - - 0 1"},
    {"queen in the far corner", "Q7/8/8/4k3/8/8/8/7K w - - 0 1"},
    {"two bishops, lone king central", "8/8/8/3k4/8/8/8/2B1KB2 w - - 0 1"},
    {"bishop and knight, king in the wrong corner", "k7/8/8/8/8/8/8/2B1KN2 w - - 0 1"},
    {"bishop and knight, light bishop, king to move", "8/8/8/4k3/8/8/8/4KBN1 b - - 0 1"},
    {"bishop and knight, light bishop on the a-file", "8/8/5k2/8/B6N/8/8/4K3 w - - 0 1"},
};

class WonEndingsDeep : public ::testing::TestWithParam<WonEnding> {};

// One game from e's start; *mated tells whether the engine mated within the
// fifty-move rule. A wrong move, a silent engine or a lost clock fails the
// test at once.
void play_out(const WonEnding& e, bool* mated) {
  *mated = false;
  Defender defender;
  // A small table, as many GUI users set: these endings need no more, and a
  // machine shared by many tests has less memory to fault in at the start.
  auto engine = std::make_unique<Session>(Session::PIPES, "--hash 16");
  engine->send("xboard");
  engine->send("protover 2");
  ASSERT_TRUE(engine->wait_for("done=1\n"));
  engine->mark();
  engine->send("force");
  engine->send("setboard " + std::string(e.fen));
  engine->send("level 40 0:10 0");

  std::vector<std::string> moves;
  int clock_cs = 1000;  // the engine's clock, as a GUI keeps it
  bool engine_to_move = std::string(e.fen).find(" w ") != std::string::npos;
  bool started = false;
  // Fifty moves of each side: no capture or pawn move can happen, so the
  // rule ends the game at ply 100 unless the engine mates first.
  for (int plies = 0; plies < 100; plies++) {
    defender.position(e.fen, moves);
    const std::vector<std::string> legal = defender.legal_moves();
    if (legal.empty()) {
      EXPECT_FALSE(engine_to_move) << e.what << ": the engine has no move";
      EXPECT_TRUE(defender.in_check()) << e.what << ": stalemate after " << plies << " plies";
      *mated = true;
      return;
    }
    std::string m;
    if (engine_to_move) {
      engine->mark();
      engine->send("time " + std::to_string(clock_cs));
      engine->send("otim 1000");
      const long long start = clock_ms();
      engine->send(started ? moves.back() : "go");
      started = true;
      ASSERT_TRUE(engine->wait_for("move ", 30000))
          << e.what << ": no move after " << moves.size() << " plies (" << clock_cs << " cs on the clock); said: "
          << engine->since_mark();
      ASSERT_TRUE(engine->wait_for_end_of_line(1000));
      clock_cs -= static_cast<int>((clock_ms() - start) / 10);
      const std::string out = engine->since_mark();
      const size_t at = out.find("move ") + 5;
      m = out.substr(at, out.find_first_of(" \n", at) - at);
      ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << e.what << ": illegal move " << m;
      // A new control every forty moves, as "level 40" says.
      if ((plies / 2 + 1) % 40 == 0) clock_cs += 1000;
      ASSERT_GT(clock_cs, 0) << e.what << ": lost on time";
    } else {
      m = defender.best_move(20000);
      // Before the engine's first "go" the board is in force mode and takes
      // the move at once; later replies follow the engine's clock lines.
      if (!started) engine->send(m);
    }
    moves.push_back(m);
    engine_to_move = !engine_to_move;
  }
}

TEST_P(WonEndingsDeep, MatesWithinTheFiftyMoveRule) {
  if (access(STOCKFISH, X_OK) != 0) GTEST_SKIP() << "needs Debian's stockfish at " << STOCKFISH;
  const WonEnding& e = GetParam();
  // The engine plays under a real clock, so a machine loaded by other tests
  // makes it search less deeply than it would alone: a game that runs out of
  // moves is played once more before it counts as a fault.
  bool mated = false;
  play_out(e, &mated);
  if (!mated && !::testing::Test::HasFailure()) play_out(e, &mated);
  if (!::testing::Test::HasFailure()) {
    EXPECT_TRUE(mated) << e.what << ": no mate in 100 plies, twice";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, WonEndingsDeep, ::testing::ValuesIn(kWonEndings),
                         [](const ::testing::TestParamInfo<WonEnding>& param) {
                           return "case" + std::to_string(param.index);
                         });

// Every thinking line of a lone king against rook, queen or two bishops
// shows the won ending: the bare-king score (near 10000) or a mate, never a
// material balance or a pruning margin.
TEST(WonEndingScores, EveryDepthShowsTheWonEnding) {
  const char* fens[] = {"8/8/8/3k4/8/8/8/K6R w - - 0 1", "8/8/8/3k4/8/8/8/K5Q1 w - - 0 1",
                        "8/8/8/3k4/8/8/8/2B1KB2 w - - 0 1"};
  for (const char* fen : fens) {
    auto s = protocol_session();
    s->send("post");
    s->send("setboard " + std::string(fen));
    s->send("sd 10");
    s->send("go");
    ASSERT_TRUE(s->wait_for("\nmove ", 60000)) << fen;
    std::istringstream in(s->since_mark());
    int lines = 0;
    for (std::string l; std::getline(in, l);) {
      int depth, score, centiseconds, nodes;
      if (std::sscanf(l.c_str(), "%d %d %d %d", &depth, &score, &centiseconds, &nodes) != 4) continue;
      lines++;
      EXPECT_GT(score, 9800) << fen << ": " << l;
    }
    EXPECT_GE(lines, 5) << fen;
  }
}

}  // namespace
