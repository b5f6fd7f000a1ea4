// The alpha-beta node, the quiescence search and the move-ordering
// memories, on small positions where the right answer is known.
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "moves/ordering.h"
#include "moves/quiescence_moves.h"
#include "search/pruning.h"
#include "search/search.h"
#include "search/tt.h"
#include "tests/engine_fixture.h"
#include "tests/test_search_util.h"

namespace zq {
namespace {

using namespace search_test;

class Search : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    stop_search = 0;
    nodes = 1;  // not a poll point
    bench_mode = 1;  // the poll never stops these searches
  }
  void TearDown() override { bench_mode = 0; }
};

// White a queen up, so that any real search scores far from 0.
const char* const QUEEN_UP = "4k3/8/8/8/8/8/8/3QK3 w - -";

TEST_F(Search, MatedAtPlyFive) {
  set_position("k7/1Q6/1K6/8/8/8/8/8 b - -");
  ply = 5;
  move_start[5] = 0;
  EXPECT_EQ(search(-32000, 32000, 4, 1, 1), -31994);
  EXPECT_EQ(ply, 5);
}

TEST_F(Search, StalematedSideScoresZero) {
  set_position("k7/8/1Q6/8/8/8/8/7K b - -");
  ply = 5;
  move_start[5] = 0;
  EXPECT_EQ(search(-32000, 32000, 4, 1, 0), 0);
}

TEST_F(Search, MateDistanceWindow) {
  set_position(QUEEN_UP);
  ply = 3;
  move_start[3] = 0;
  // Beta 32000 falls to 31997: an alpha at or above it is returned at once.
  EXPECT_EQ(search(31997, 32000, 6, 1, 0), 31997);
  EXPECT_EQ(search(31998, 32000, 6, 1, 0), 31998);
  // Likewise no side can be mated before this ply.
  EXPECT_EQ(search(-32000, -31997, 6, 1, 0), -31997);
}

TEST_F(Search, RepetitionScoresZeroBeforeTheTable) {
  set_position(QUEEN_UP);
  const int plain = search(-32000, 32000, 4, 1, 0);
  EXPECT_GT(plain, 500);
  play("d1", "d2");
  play("e8", "f8");
  play("d2", "d1");
  play("f8", "e8");
  // One earlier occurrence is enough.
  EXPECT_EQ(search(-32000, 32000, 4, 1, 0), 0);
}

TEST_F(Search, FiftyMoveRule) {
  set_position(QUEEN_UP);
  fifty_clock = 90;
  EXPECT_NE(search(-32000, 32000, 4, 1, 0), 0);
  fifty_clock = 100;
  EXPECT_EQ(search(-32000, 32000, 4, 1, 0), 0);
}

TEST_F(Search, QuiescenceRepetitionOnlyAtItsFirstNode) {
  set_position("4k3/8/8/8/8/8/8/3QK3 w - -");
  play("d1", "d2");
  play("e8", "f8");
  play("d2", "d1");
  play("f8", "e8");
  EXPECT_EQ(quiesce(-32000, 32000, 0), 0);
  EXPECT_GT(quiesce(-32000, 32000, -1), 500);
}

TEST_F(Search, QuiescenceStandsPatInCheck) {
  // Black is in check and mated, but quiescence only sees the stand pat.
  set_position("k7/1Q6/1K6/8/8/8/8/8 b - -");
  EXPECT_GT(quiesce(-32000, 32000, 0), -31000);
}

TEST_F(Search, QuiescenceOrderOnTheSeventhRank) {
  // Pawn b7, b8 empty, black pieces on a8 and c8.
  set_position("n1n1k3/1P6/8/8/8/8/8/4K3 w - -");
  move_start[0] = 0;
  move_top = 0;
  generate_quiescence_moves();
  ASSERT_EQ(move_top, 3);
  EXPECT_EQ(move_list[0].to, sq("b8"));
  EXPECT_EQ(move_list[0].promotion, QUEEN);
  EXPECT_EQ(move_list[1].to, sq("c8"));
  EXPECT_EQ(move_list[1].promotion, QUEEN);
  EXPECT_EQ(move_list[2].to, sq("a8"));
  EXPECT_EQ(move_list[2].promotion, QUEEN);
}

TEST_F(Search, QuiescenceGeneratesCapturesOnly) {
  set_position("4k3/8/8/3p4/4P3/8/8/R3K2R w KQ -");
  move_start[0] = 0;
  move_top = 0;
  generate_quiescence_moves();
  ASSERT_EQ(move_top, 1);
  EXPECT_EQ(move_list[0].from, sq("e4"));
  EXPECT_EQ(move_list[0].to, sq("d5"));
}

TEST_F(Search, QuiescenceWinsAndDeclines) {
  // A hanging queen is taken; a defended pawn is not taken by the queen.
  set_position("4k3/8/8/3q4/8/8/8/3RK3 w - -");
  EXPECT_GT(quiesce(-32000, 32000, 0), 300);
  set_position("4k3/4p3/3p4/8/8/8/8/3QK3 w - -");
  EXPECT_EQ(quiesce(-32000, 32000, 0), evaluate(-32000, 32000));
}

TEST_F(Search, FindsMateInOneInTheTree) {
  set_position("6k1/5ppp/8/8/8/8/8/R5K1 w - -");
  ply = 0;
  move_start[0] = 0;
  // At ply 0 the node itself moves: mate at ply 1 scores 31998.
  EXPECT_EQ(search(-32000, 32000, 4, 1, 0), 31998);
}

TEST_F(Search, TablePositionIsRestored) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
  const uint64_t key = hash_key;
  const int gp = game_ply;
  search(-32000, 32000, 8, 1, 0);
  EXPECT_EQ(hash_key, key);
  EXPECT_EQ(game_ply, gp);
  EXPECT_EQ(ply, 0);
  EXPECT_EQ(side, WHITE);
}

TEST_F(Search, DepthsBeyondTheTablesStayInBounds) {
  // Long checking sequences extend every ply; the node at the last ply is
  // scored statically and nothing is written past the tables.
  set_position("6k1/6p1/8/8/8/8/1Q6/K7 w - -");
  ply = MAX_PLY - 2;
  move_start[ply] = 0;
  const int v = search(-32000, 32000, 40, 1, 0);
  EXPECT_GT(v, -32000);
  EXPECT_EQ(ply, MAX_PLY - 2);
}

// ---------------------------------------------------------------------------
// Transposition table.

TEST_F(Search, TableReplacementRule) {
  set_position(QUEEN_UP);
  ply = 0;
  tt_age = 7;
  const uint64_t a = 12345;
  const uint64_t b = a + tt_entries;  // the same slot
  hash_key = a;
  tt_store(10, 55, TT_EXACT, 21, 31);
  hash_key = b;
  tt_store(8, 66, TT_EXACT, 22, 32);
  EXPECT_EQ(tt[a % tt_entries].key, a) << "a deeper entry of this think stays";
  tt_store(10, 77, TT_EXACT, 22, 32);
  EXPECT_EQ(tt[a % tt_entries].key, b) << "an equal depth overwrites";
  tt_age = 8;
  hash_key = a;
  tt_store(2, 88, TT_LOWER, 23, 33);
  EXPECT_EQ(tt[a % tt_entries].key, a) << "an older think's entry goes at any depth";
  EXPECT_EQ(tt[a % tt_entries].depth, 2);
}

TEST_F(Search, TableMateScoresAreRelativeToTheNode) {
  set_position(QUEEN_UP);
  ply = 3;
  tt_store(6, 31990, TT_EXACT, 21, 31);
  EXPECT_EQ(tt[hash_key % tt_entries].score, 31993);
  ply = 5;
  int score = 0;
  unsigned char null_ok = 1;
  EXPECT_EQ(tt_probe(6, &score, 32000, &null_ok), TT_EXACT);
  EXPECT_EQ(score, 31988);
}

TEST_F(Search, TableShallowMatchGivesOnlyTheMove) {
  set_position(QUEEN_UP);
  ply = 0;
  tt_store(4, 10, TT_UPPER, sq("d1"), sq("d7"));
  int score = 0;
  unsigned char null_ok = 1;
  EXPECT_EQ(tt_probe(8, &score, 50, &null_ok), TT_MISS);
  EXPECT_EQ(hash_move.from, sq("d1"));
  EXPECT_EQ(hash_move.to, sq("d7"));
  EXPECT_EQ(null_ok, 0) << "an upper bound below beta from nearly as deep rules the null move out";
  hash_key ^= 1;
  EXPECT_EQ(tt_probe(8, &score, 50, &null_ok), TT_MISS);
  EXPECT_EQ(hash_move.from, 0);
}

// The singular test's search without the hash move: the node's entry
// speaks for every move, so that search neither cuts on it nor overwrites it.
TEST_F(Search, SearchWithoutAMoveLeavesTheNodesEntryAlone) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
  ply = 0;
  move_start[0] = 0;
  tt_age = 1;
  tt_store(40, 5000, TT_LOWER, sq("f3"), sq("e5"));
  tt_age = 2;  // a think later, when any store would replace the entry
  EXPECT_EQ(search(4000, 4001, 8, 0, 0), 5000) << "the full node cuts on its entry";
  const int v = search(4000, 4001, 8, 0, 0, move_pair(sq("f3"), sq("e5")));
  EXPECT_GT(v, -300);
  EXPECT_LT(v, 300);
  int flag = 0, depth = 0, score = 0;
  ShortMove move{};
  ASSERT_TRUE(tt_peek(&flag, &depth, &score, &move));
  EXPECT_EQ(flag, TT_LOWER);
  EXPECT_EQ(depth, 40);
  EXPECT_EQ(score, 5000);
  EXPECT_EQ(move.from, sq("f3"));
  EXPECT_EQ(move.to, sq("e5"));
}

// White's only move is h3: without it nothing is left, which is no
// stalemate (a 0 above this window would be taken for a second good move).
TEST_F(Search, SearchWithoutTheOnlyMoveFailsLow) {
  set_position("k7/8/8/8/7p/1q6/7P/K7 w - -");
  ply = 0;
  move_start[0] = 0;
  EXPECT_LE(search(-101, -100, 8, 0, 0, move_pair(sq("h2"), sq("h3"))), -101);
  EXPECT_LT(search(-32000, 32000, 8, 0, 0), -500) << "the full node: Black a queen up";
}

// ---------------------------------------------------------------------------
// Killers and history.

TEST_F(Search, KillerRules) {
  clear_move_memories();  // whatever the searches before left
  ply = 4;
  update_killers(100, 31, 41, 0, 0);
  EXPECT_EQ(killer2[4].from, 31);
  update_killers(100, 31, 41, 0, 0);
  EXPECT_EQ(killer3[4].from, 0) << "the same move again changes nothing";
  update_killers(100, 32, 42, 0, 0);
  EXPECT_EQ(killer2[4].from, 32);
  EXPECT_EQ(killer3[4].from, 31);
  update_killers(100, 33, 43, KNIGHT, 0);
  EXPECT_EQ(killer2[4].from, 32) << "captures are no killers";
  update_killers(100, 33, 43, 0, QUEEN);
  EXPECT_EQ(killer2[4].from, 32) << "queen promotions are no killers";
  update_killers(31950, 34, 44, ROOK, 0);
  EXPECT_EQ(killer1[4].from, 34) << "a mating cut-off is kept even for a capture";
  EXPECT_EQ(killer2[4].from, 32);
}

TEST_F(Search, HistoryIsQuarteredPastItsLimit) {
  clear_move_memories();
  side = WHITE;
  raise_history(31, 41, 1000);
  side = BLACK;
  raise_history(81, 71, 2000);
  EXPECT_EQ(history_max, 2000);
  side = WHITE;
  raise_history(32, 42, 1799000);
  EXPECT_EQ(history_max, 1799000);
  raise_history(32, 42, 2000);  // 1801000 passes the limit
  EXPECT_EQ(history_max, 1801000 >> 2);
  EXPECT_EQ(history[history_row(WHITE)][32][42], 1801000 >> 2);
  EXPECT_EQ(history[history_row(WHITE)][31][41], 250);
  EXPECT_EQ(history[history_row(BLACK)][81][71], 500);
}

// ---------------------------------------------------------------------------
// Selective steps.

TEST_F(Search, ConstantTables) {
  EXPECT_EQ(lmr_reduction[0][10], 0);
  EXPECT_EQ(lmr_reduction[5][0], 0);
  EXPECT_EQ(lmr_reduction[3][63], 1);
  EXPECT_EQ(lmr_reduction[4][27], 1);
  EXPECT_EQ(lmr_reduction[4][28], 2);
  EXPECT_EQ(lmr_reduction[8][56], 4);
  EXPECT_EQ(lmr_reduction[20][62], 6);
  EXPECT_EQ(lmr_reduction[31][39], 6);
  EXPECT_EQ(lmr_reduction[31][38], 5);
  for (int r = 1; r < LMR_ROWS; r++)
    for (int c = 2; c < LMR_COLUMNS; c++) EXPECT_GE(lmr_reduction[r][c], lmr_reduction[r][c - 1]);
  EXPECT_EQ(late_move_count[14], 50);
  EXPECT_EQ(futility_margin[10 - 2], 500);
  EXPECT_EQ(futility_margin_few[3 - 2], 200);
  EXPECT_EQ(static_eval[0], 0);
  EXPECT_EQ(static_eval[1], 0);
}

// Every cell of the reduction table, from the first move number at which
// each row reaches a reduction of 2, 3, 4, 5 and 6 plies (0: never within
// the 64 columns). Row 0 and column 0 never reduce; every other cell is at
// least 1.
TEST_F(Search, ReductionTableCellByCell) {
  static const int first_column[LMR_ROWS][5] = {
      {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},      {0, 0, 0, 0, 0},
      {28, 0, 0, 0, 0},    {20, 0, 0, 0, 0},    {16, 39, 0, 0, 0},    {13, 31, 0, 0, 0},
      {12, 26, 56, 0, 0},  {11, 22, 47, 0, 0},  {10, 20, 41, 0, 0},   {9, 18, 36, 0, 0},
      {8, 16, 32, 0, 0},   {8, 15, 29, 57, 0},  {8, 14, 27, 52, 0},   {7, 14, 25, 48, 0},
      {7, 13, 24, 44, 0},  {7, 12, 22, 40, 0},  {7, 12, 21, 40, 0},   {6, 11, 19, 37, 0},
      {6, 10, 18, 35, 62}, {6, 10, 17, 33, 58}, {6, 10, 17, 31, 55},  {6, 10, 17, 30, 53},
      {6, 10, 16, 29, 50}, {6, 10, 16, 28, 48}, {6, 9, 15, 27, 46},   {6, 9, 15, 26, 45},
      {5, 9, 15, 25, 43},  {5, 9, 14, 25, 41},  {5, 9, 14, 24, 40},   {5, 9, 14, 23, 39},
  };
  for (int r = 0; r < LMR_ROWS; r++) {
    for (int c = 0; c < LMR_COLUMNS; c++) {
      int expected = r == 0 || c == 0 ? 0 : 1;
      for (int k = 0; k < 5 && expected > 0; k++)
        if (first_column[r][k] != 0 && c >= first_column[r][k]) expected = k + 2;
      EXPECT_EQ(lmr_reduction[r][c], expected) << "row " << r << " column " << c;
    }
  }
}

// The margins and move counts, whole.
TEST_F(Search, FutilityMarginsAndMoveCounts) {
  static const int margin[9] = {150, 150, 150, 150, 400, 400, 400, 500, 500};
  static const int margin_few[9] = {150, 200, 200, 400, 400, 400, 400, 600, 600};
  for (int depth = 2; depth <= 10; depth++) {
    EXPECT_EQ(futility_margin[depth - 2], margin[depth - 2]) << "depth " << depth;
    EXPECT_EQ(futility_margin_few[depth - 2], margin_few[depth - 2]) << "depth " << depth;
  }
  static const int count[LATE_MOVE_DEPTHS] = {6, 6, 6, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50};
  for (int depth = 0; depth < LATE_MOVE_DEPTHS; depth++)
    EXPECT_EQ(late_move_count[depth], count[depth]) << "depth " << depth;
}

TEST_F(Search, AdvancedPawns) {
  set_position("4k3/1P6/P7/2p5/8/1p6/6p1/4K3 w - -");
  EXPECT_EQ(advanced_pawn_move(sq("b7")), 1);
  EXPECT_EQ(advanced_pawn_move(sq("a6")), 1);
  EXPECT_EQ(advanced_pawn_move(sq("g2")), 1);
  EXPECT_EQ(advanced_pawn_move(sq("b3")), 1);
  EXPECT_EQ(advanced_pawn_move(sq("c5")), 0);
  set_position("4k3/1p6/P7/8/8/8/8/4K3 w - -");
  EXPECT_EQ(advanced_pawn_move(sq("a6")), 0) << "an enemy pawn guards the way";
}

}  // namespace
}  // namespace zq
