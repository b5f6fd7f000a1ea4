// The pawn-structure table: scores through the table equal the direct
// computation, on a hand fixture where a piece decides a pawn term and on
// positions reached by random legal moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_table.h"
#include "eval/pawns.h"
#include "eval/tables.h"
#include "eval/weights.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"

namespace zq {
namespace {

constexpr int FULL = 32000;

class PawnTable : public EngineTest {};

// The middle-game pawn sums of both colours, straight from the pawn terms.
void direct_pawn_sums(int& white, int& black) {
  white = black = 0;
  for (int i = 0; i < white_piece_list_count; i++)
    if (board[white_piece_list[i]] == PAWN) white += pawn_term_mg<WHITE>(white_piece_list[i]);
  for (int i = 0; i < black_piece_list_count; i++)
    if (board[black_piece_list[i]] == -PAWN) black += pawn_term_mg<BLACK>(black_piece_list[i]);
}

// The pawn sums and rear ranks build_piece_lists hands out agree with the
// direct computation; the full score agrees with the table switched off.
void expect_table_agrees(const std::string& where) {
  EvalCacheEntry* const saved_cache = eval_cache;
  eval_cache = nullptr;
  for (int pass = 0; pass < 2; pass++) {  // the first may fill the slot, the second reads it
    build_piece_lists(eval_scratch);
    const int table_white = eval_scratch.white.pawn_mg, table_black = eval_scratch.black.pawn_mg;
    int white = 0, black = 0;
    direct_pawn_sums(white, black);
    EXPECT_EQ(table_white, white) << where;
    EXPECT_EQ(table_black, black) << where;
    for (int f = 1; f <= 8; f++) {
      int wr = 8, br = 1;
      for (int r = 1; r <= 8; r++) {
        const int sq = 10 * (r + 1) + f;
        if (board[sq] == PAWN && r < wr) wr = r;
        if (board[sq] == -PAWN && r > br) br = r;
      }
      EXPECT_EQ(white_pawn_rear_rank[f], wr) << where << " file " << f;
      EXPECT_EQ(black_pawn_rear_rank[f], br) << where << " file " << f;
    }
  }
  const int with_table = evaluate(-FULL, FULL);
  PawnEntry* const saved_table = pawn_table;
  pawn_table = nullptr;
  const int without_table = evaluate(-FULL, FULL);
  pawn_table = saved_table;
  eval_cache = saved_cache;
  EXPECT_EQ(with_table, without_table) << where;
}

// White's d3 pawn, held back by d6, can catch up with c5 only through d4:
// backward exactly when a man of either colour stands there. The four
// positions share one pawn structure, so the later ones read the slot the
// first one filled.
TEST_F(PawnTable, StopSquareManDecidesTheBackwardPawn) {
  const char* const fens[] = {
      "r2qk2r/8/3p4/2P5/8/3P4/8/R2QK2R w - - 0 1",
      "r2qk2r/8/3p4/2P5/3N4/3P4/8/R2QK2R w - - 0 1",
      "r2qk2r/8/3p4/2P5/3n4/3P4/8/R2QK2R w - - 0 1",
      "r2qk2r/8/3p4/2P5/8/3P4/8/R2QK2R w - - 0 1",
  };
  int sums[4];
  for (int i = 0; i < 4; i++) {
    ASSERT_EQ(parse_fen(fens[i]), 1);
    expect_table_agrees(fens[i]);
    sums[i] = eval_scratch.white.pawn_mg;
  }
  EXPECT_EQ(sums[1], sums[0] - weights.backward_mg[4]);
  EXPECT_EQ(sums[2], sums[1]);
  EXPECT_EQ(sums[3], sums[0]);
}

uint64_t seed = 0x2545F4914F6CDD1DULL;
uint64_t next_random() {
  seed ^= seed << 13;
  seed ^= seed >> 7;
  seed ^= seed << 17;
  return seed;
}

// Random legal games from a few openings and middle games; every position
// reached is checked, so many share a pawn structure with different pieces.
TEST_F(PawnTable, AgreesWithTheDirectTermsOnRandomGames) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r1bqkb1r/pp3pp1/2nppn2/7p/3NP1PP/2N5/PPP2P2/R1BQKBR1 w Qkq - 0 9",
      "r3kb1r/pppqpppp/1nn1b3/4P3/3P4/2NBB3/PP3PPP/R2QK1NR w KQkq - 7 9",
      "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
      "2r2rk1/1p1q1ppp/p2p1n2/3Pp3/4P3/1P3N1P/P1Q2PP1/2RR2K1 b - - 0 20",
  };
  for (const char* fen : fens) {
    for (int game = 0; game < 24; game++) {
      ASSERT_EQ(parse_fen(fen), 1);
      ply = 0;
      move_start[0] = 0;
      for (int step = 0; step < 40; step++) {
        expect_table_agrees(std::string(fen) + " game " + std::to_string(game) + " step " + std::to_string(step));
        if (HasFailure()) return;
        generate_moves();
        const int first = move_start[ply], count = move_start[ply + 1] - first;
        int legal = -1;
        for (int tries = 0; tries < 4 * count && legal < 0; tries++) {
          const int index = first + static_cast<int>(next_random() % static_cast<uint64_t>(count));
          make_move(index);
          if (move_was_legal()) legal = index;
          else unmake_move();
        }
        if (legal < 0) break;
      }
    }
  }
}

}  // namespace
}  // namespace zq
