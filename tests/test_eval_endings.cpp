// The end-game evaluation, the ending scorers and mirror consistency.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "eval/weights.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "tools/eval_tool.h"

namespace zq {
namespace {

constexpr int FULL = 32000;

class EvalEndings : public EngineTest {};

struct ScoreCase {
  const char* fen;
  int expected;
  const char* path;
};

void check_cases(const ScoreCase* cases, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const ScoreCase& c = cases[i];
    ASSERT_EQ(set_up_unchecked(c.fen), 1) << c.fen;
    EXPECT_EQ(evaluate(-FULL, FULL), c.expected) << c.fen;
    EXPECT_STREQ(last_eval_path, c.path) << c.fen;
  }
}

TEST_F(EvalEndings, KingAndPawn) {
  const ScoreCase cases[] = {
      {"7k/8/8/P7/8/8/8/K7 w - - 0 1", 500, "king and pawn"},
      {"7k/8/8/P7/8/8/8/K7 b - - 0 1", -500, "king and pawn"},
      {"k7/8/P7/1K6/8/8/8/8 w - - 0 1", 0, "king and pawn"},
      {"k7/8/P7/1K6/8/8/8/8 b - - 0 1", 0, "king and pawn"},
      {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 500, "king and pawn"},
      {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -500, "king and pawn"},
      {"8/4k3/8/4K3/4P3/8/8/8 w - - 0 1", 0, "king and pawn"},
      {"8/4k3/8/4K3/4P3/8/8/8 b - - 0 1", -480, "king and pawn"},
      {"8/8/8/k7/8/4K2p/8/8 w - - 0 1", 0, "king and pawn"},
      {"4k3/4P3/4K3/8/8/8/8/8 w - - 0 1", 540, "king and pawn"},
      {"4k3/4P3/4K3/8/8/8/8/8 b - - 0 1", 0, "king and pawn"},
      {"4k3/4P3/3K4/8/8/8/8/8 w - - 0 1", 0, "king and pawn"},
      {"4k3/4P3/3K4/8/8/8/8/8 b - - 0 1", 0, "king and pawn"},
      // The mirror of the a5 race: a black pawn on a4 against a king on h1.
      {"k7/8/8/8/p7/8/8/7K b - - 0 1", 500, "king and pawn"},
  };
  check_cases(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(EvalEndings, KingAndPawnScorerGuardsItsPrecondition) {
  // A knight besides the pawn: the scorer refuses to score it, and the driver
  // sends the position to the end-game evaluation instead.
  ASSERT_EQ(set_up_unchecked("7k/8/8/P7/8/8/8/KN6 w - - 0 1"), 1);
  EXPECT_FALSE(only_kings_and_one_pawn());
  EXPECT_EQ(king_pawn_scorer(WHITE), 0);
  evaluate(-FULL, FULL);
  EXPECT_STREQ(last_eval_path, "end game (normal)");
  ASSERT_EQ(set_up_unchecked("7k/8/8/P7/8/8/P7/K7 w - - 0 1"), 1);
  EXPECT_FALSE(only_kings_and_one_pawn());
  EXPECT_EQ(king_pawn_scorer(WHITE), 0);
}

TEST_F(EvalEndings, PawnlessScorers) {
  const ScoreCase cases[] = {
      {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 9900, "bare king"},
      {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -9900, "bare king"},
      {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", 9900, "bare king"},
      // Bishop and knight, dark bishop, the black king in the a1 corner: 990 - 12 x 2.
      {"8/8/8/8/8/2K5/8/k1B1N3 w - - 0 1", 990 - 24, "bare king"},
      // Light bishop: a1 costs 200 there.
      {"8/8/8/8/8/2K5/8/k2BN3 w - - 0 1", 990 - 24 - 200, "bare king"},
      // Queen against rook, kings two apart, the weaker king on e8: 684.
      {"r3k3/8/4K3/8/8/8/8/Q7 w - - 0 1", 684, "one piece each"},
      {"r3k3/8/4K3/8/8/8/8/Q7 b - - 0 1", -684, "one piece each"},
      {"b3k3/8/4K3/8/8/8/8/Q7 w - - 0 1", 884, "one piece each"},
      {"4k2q/8/8/8/8/8/8/B3K3 b - - 0 1", 10 + 800 - 16, "one piece each"},
      // Rook against rook: difference of the kings' table values, mover's view.
      {"r3k3/8/8/8/3K4/8/8/R7 w - - 0 1", 99 - 16, "one piece each"},
      {"r3k3/8/8/8/3K4/8/8/R7 b - - 0 1", 16 - 99, "one piece each"},
  };
  check_cases(cases, 9);
  check_cases(cases + 9, 2);
}

// The lone king is driven toward the bishop's corners by the same steps for
// either bishop: the light table is the dark one seen from the other wing.
TEST_F(EvalEndings, BishopKnightTablesMirrorEachOther) {
  for (int rank = 0; rank < 8; rank++)
    for (int file = 0; file < 8; file++) {
      const int sq = 21 + 10 * rank + file, mirrored = 21 + 10 * rank + (7 - file);
      EXPECT_EQ(weights.kbnk_light_table[sq], weights.kbnk_dark_table[mirrored]) << "square " << sq;
    }
  // Along the a-file toward a8 every step pays with a light bishop.
  int last = -FULL;
  for (const char* fen : {"8/8/8/8/k7/8/8/2K2BN1 w - - 0 1", "8/8/8/k7/8/8/8/2K2BN1 w - - 0 1",
                          "8/8/k7/8/8/8/8/2K2BN1 w - - 0 1", "8/k7/8/8/8/8/8/2K2BN1 w - - 0 1"}) {
    ASSERT_EQ(set_up_unchecked(fen), 1) << fen;
    const int v = evaluate(-FULL, FULL) + 12 * square_distance[white_king_sq][black_king_sq];
    EXPECT_GT(v, last) << fen;
    last = v;
  }
}

// A window far from the balance does not stop a lone king's scorer: its
// score, near 10000, is what the search must see.
TEST_F(EvalEndings, LoneKingIsNeverLazy) {
  ASSERT_EQ(set_up_unchecked("8/8/8/3k4/8/8/8/K6R w - - 0 1"), 1);
  const int far = evaluate(9800, 9801);
  EXPECT_STREQ(last_eval_path, "bare king");
  EXPECT_EQ(far, evaluate(-FULL, FULL));
  EXPECT_GT(far, 9800);
  ASSERT_EQ(set_up_unchecked("8/8/8/3k4/8/8/8/K6R b - - 0 1"), 1);
  EXPECT_EQ(evaluate(-9801, -9800), -far);
  EXPECT_STREQ(last_eval_path, "bare king");
}

TEST_F(EvalEndings, OnePieceEachDetails) {
  // Rook against knight: each step of the knight away from its king is worth 10.
  ASSERT_EQ(set_up_unchecked("4k3/8/8/8/8/4n3/8/R3K3 w - - 0 1"), 1);
  const int near = evaluate(-FULL, FULL);
  ASSERT_EQ(set_up_unchecked("4k3/8/8/8/8/8/8/R3K2n w - - 0 1"), 1);
  EXPECT_EQ(evaluate(-FULL, FULL), near + 10 * (7 - 5));
  // Rook against bishop: 100 - (16 + 6 x 7 + 4 x dist(e8, bishop) [+ 10 when
  // the bishop stands on the colour of the weaker king's square]).
  ASSERT_EQ(set_up_unchecked("4k3/8/8/8/8/8/8/R3K2b w - - 0 1"), 1);  // h1 and e8 light
  EXPECT_EQ(evaluate(-FULL, FULL), 100 - (16 + 42 + 4 * 7 + 10));
  ASSERT_EQ(set_up_unchecked("4k3/8/8/8/8/8/8/R3K1b1 w - - 0 1"), 1);  // g1 dark
  EXPECT_EQ(evaluate(-FULL, FULL), 100 - (16 + 42 + 4 * 7));
}

TEST_F(EvalEndings, SinglePawnScorers) {
  const ScoreCase cases[] = {
      {"1k6/8/8/P7/8/8/8/K2B4 w - - 0 1", 500, "bishop and pawn against king"},
      {"1k6/8/8/P7/8/8/8/K1B5 w - - 0 1", 0, "bishop and pawn against king"},
      {"1k6/8/8/P7/8/8/8/K1B5 b - - 0 1", 0, "bishop and pawn against king"},
      {"k7/8/8/8/7p/8/8/1K3b2 b - - 0 1", 500, "bishop and pawn against king"},
      {"3K4/2P5/8/8/8/8/8/q6k b - - 0 1", 0, "queen against pawn"},
      {"4K3/3P4/8/8/8/8/8/q6k b - - 0 1", 850 - 20 * 7, "queen against pawn"},
      {"4K3/3P4/8/8/8/8/8/q6k w - - 0 1", -(850 - 20 * 7), "queen against pawn"},
      // Rook and pawn: defender on the promotion square, attacker far: 0.
      {"r3k3/8/8/4P3/8/8/8/R3K3 w - - 0 1", 0, "rook and pawn against rook"},
      // Attacker next to the promotion square: chase[3] 80 + 16 x 1 + 128.
      {"r2k4/4K3/8/4P3/8/8/8/R7 w - - 0 1", 80 + 16 + 128, "rook and pawn against rook"},
      // Opposite bishops, the defending bishop sees no path square: 0.
      {"k7/8/8/8/4P3/8/8/K2Bb3 w - - 0 1", 0, "bishop and pawn against bishop"},
      // The dark bishop d8 sees e7: the relative rank, 4.
      {"k2b4/8/8/8/4P3/8/8/K2B4 w - - 0 1", 4, "bishop and pawn against bishop"},
      // Blockade on e6, a light square, against a dark attacking bishop: 0.
      {"8/8/4k3/8/4P3/8/8/K1B1b3 w - - 0 1", 0, "bishop and pawn against bishop"},
      // Same colours, no control: 5 x dist(g6, e8) + 100 + 20 x 4 - 5 x dist(a1, e8).
      {"8/8/6k1/8/4P3/8/8/K1B3b1 w - - 0 1", 5 * 2 + 100 + 80 - 5 * 7, "bishop and pawn against bishop"},
      // The h2 bishop sees e5: 100 less.
      {"8/8/6k1/8/4P3/8/7b/K1B5 w - - 0 1", 5 * 2 + 80 - 5 * 7, "bishop and pawn against bishop"},
  };
  check_cases(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(EvalEndings, Opposition) {
  const ScoreCase cases[] = {
      {"8/7p/4k3/8/4K3/8/P7/8 w - - 0 1", -22, "end game (pawn ending)"},
      {"8/7p/4k3/8/4K3/8/P7/8 b - - 0 1", -42, "end game (pawn ending)"},
      {"8/4k2p/8/8/4K3/8/P7/8 w - - 0 1", 28, "end game (pawn ending)"},
      {"8/4k2p/8/8/4K3/8/P7/8 b - - 0 1", -12, "end game (pawn ending)"},
  };
  check_cases(cases, sizeof cases / sizeof cases[0]);
}

// The same position with the colours exchanged and the other side to move.
std::string flip_fen(const std::string& fen) {
  const size_t space = fen.find(' ');
  const std::string placement = fen.substr(0, space);
  std::string ranks[8];
  int r = 0;
  for (char c : placement) {
    if (c == '/') {
      r++;
      continue;
    }
    ranks[r] += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                           : static_cast<char>(std::toupper(c));
  }
  std::string out;
  for (int i = 7; i >= 0; i--) out += ranks[i] + (i ? "/" : "");
  return out + (fen[space + 1] == 'w' ? " b - - 0 1" : " w - - 0 1");
}

TEST_F(EvalEndings, ColourMirrorGivesTheSameScore) {
  const char* fens[] = {
      "8/5pk1/6p1/8/3N4/6P1/5PK1/8 w - - 0 1",
      "r7/5pk1/2b3p1/8/3N4/6P1/1R3PK1/8 w - - 0 1",
      "8/p4pk1/1p4p1/3b4/8/1P2N1P1/P4PK1/8 b - - 0 1",
      "4k3/8/3p4/2pP4/2P5/4B3/4K3/8 w - - 0 1",
      "6k1/1Q3pp1/7p/8/8/6P1/5PKP/3q4 w - - 0 1",
      "2r3k1/1R3ppp/8/p7/P7/8/5PPP/6K1 b - - 0 1",
      "8/8/4k3/3p1p2/3P1P2/4K3/8/8 w - - 0 1",
      "8/1p6/8/P1k5/8/8/5K2/8 w - - 0 1",
      "8/8/1k6/p7/8/8/6P1/6K1 b - - 0 1",
      "8/2k5/8/1P6/8/8/6p1/3K4 w - - 0 1",
      "3b4/4k3/8/3P4/8/4K3/1B4P1/8 w - - 0 1",
      "5k2/8/8/8/8/8/2R5/B3K2r w - - 0 1",          // pawnless, scaled by 4
      "5k2/8/2n5/8/8/3B4/8/1N2K2r b - - 0 1",
      "1k6/1p6/8/8/8/8/6PP/1N4K1 w - - 0 1",
      // Middle games without shelter (three pawns each) or development.
      "2r1k3/1b3ppp/3q4/8/8/3Q4/1B3PPP/2R3K1 w - - 0 1",
      "4k3/1b3pp1/2q4p/3r4/8/3R1N2/1Q3PPP/6K1 b - - 0 1",
  };
  for (const char* fen : fens) {
    ASSERT_EQ(set_up_unchecked(fen), 1) << fen;
    const int score = evaluate(-FULL, FULL);
    const std::string path = last_eval_path;
    const std::string mirrored = flip_fen(fen);
    ASSERT_EQ(set_up_unchecked(mirrored.c_str()), 1) << mirrored;
    EXPECT_EQ(evaluate(-FULL, FULL), score) << fen << " / " << mirrored;
    EXPECT_EQ(last_eval_path, path) << fen;
    EXPECT_TRUE(path.rfind("end game", 0) == 0 || path == "middle game") << fen << " " << path;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

class EvalTool : public EngineTest {};

TEST_F(EvalTool, PrintsScoreAndPath) {
  struct Case { std::vector<std::string> args; int status; const char* text; };
  const Case cases[] = {
      {{"eval"}, 0, "eval: 12 (middle game)\n"},
      {{"eval", "4k3/8/8/8/8/8/8/3QK3", "b", "-", "-"}, 0, "eval: -9900 (bare king)\n"},
      {{"eval", "8/4k3/8/4K3/4P3/8/8/8", "b", "-", "-", "0", "1"}, 0, "eval: -480 (king and pawn)\n"},
      {{"eval", "8/7p/4k3/8/4K3/8/P7/8", "w", "-", "-"}, 0, "eval: -22 (end game (pawn ending))\n"},
      // Refused on standard error, for a user at a shell: nothing here.
      {{"eval", "4k3/8/8/8/8/8/8/8", "w", "-", "-"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    free_tables();
    testing::internal::CaptureStdout();
    const int status = eval_tool(static_cast<int>(argv.size()), argv.data());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status);
    // The hand-made value, then the net's (its value is the net's business).
    const std::string hand = out.substr(0, out.find('\n') + 1);
    EXPECT_EQ(hand, c.text);
    if (c.status == 0) {
      const std::string rest = out.substr(hand.size());
      EXPECT_EQ(rest.rfind("net: ", 0), 0u) << out;
      EXPECT_EQ(rest.substr(rest.find(" (")), " (<embedded>)\n") << out;
    }
  }
}

}  // namespace
}  // namespace zq
