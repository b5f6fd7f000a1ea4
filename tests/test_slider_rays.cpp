// The mobility walks read the men sets and the ray tables: on positions of
// random games they must give what a plain walk over the board gives, square
// by square, for every piece of both colours, in both modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/piece_terms.h"
#include "eval/slider_rays.h"
#include "eval/tables.h"
#include "eval/weights.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"

namespace zq {
namespace {

// What a plain walk over the board finds for one piece.
struct Walked {
  int count = 0;   // squares it may go to
  int weight = 0;  // centre weight, with the bishop's charges
  int zone = 0;    // squares of the enemy king zone it reaches
};

bool near_king(int sq, int king) { return square_distance[king][sq] <= 1; }

// The slider on s of colour c along dirs, step by step. An enemy blocker is
// counted unless queen_rule says a queen does not count an enemy pawn;
// blocker_weight adds the blocker's centre weight; the bishop's forward rays
// charge as the evaluation describes.
Walked walk_board(int c, int s, const std::vector<int>& dirs, bool queen_rule, bool blocker_weight, bool bishop) {
  Walked w;
  const int king = c == WHITE ? black_king_sq : white_king_sq;
  for (int dir : dirs) {
    int t = s + dir;
    for (; board[t] == EMPTY; t += dir) {
      w.count++;
      w.weight += centre_weight[t];
      w.zone += near_king(t, king);
    }
    const int code = board[t];
    if (code == OFFBOARD) continue;
    w.zone += near_king(t, king);
    if (blocker_weight) w.weight += centre_weight[t];
    if (code * c < 0 && !(queen_rule && code == -c * PAWN)) w.count++;
    if (bishop && dir * c > 0) {
      if (code == c * PAWN) w.weight -= board[t + 10 * c] == -c * PAWN ? 8 : 4;
      const int rank = square_rank[t];
      if ((c == WHITE ? rank : 9 - rank) <= 4) w.weight -= 8;
    }
  }
  return w;
}

const std::vector<int> diagonals = {11, 9, -11, -9};
const std::vector<int> straights = {10, -10, 1, -1};
const std::vector<int> all_rays = {11, 9, -11, -9, 10, -10, 1, -1};

// The zone count one piece leaves in the scratch, as count_king_zone keeps it.
void expect_zone(int c, const Walked& w, bool queen, const char* what, int sq) {
  const EvalSide& own = c == WHITE ? eval_scratch.white : eval_scratch.black;
  const EvalSide& enemy = c == WHITE ? eval_scratch.black : eval_scratch.white;
  EXPECT_EQ(own.attackers, w.zone > 0 ? 1 : 0) << what << " on " << square_name(sq);
  EXPECT_EQ(enemy.king_danger, w.zone > 0 ? w.zone + (queen ? 1 : 0) : 0) << what << " on " << square_name(sq);
}

void clear_zone() {
  eval_scratch.white.attackers = eval_scratch.black.attackers = 0;
  eval_scratch.white.king_danger = eval_scratch.black.king_danger = 0;
}

template <int C>
void check_piece(int s) {
  EvalScratch& ev = eval_scratch;
  switch (board[s] * C) {
    case BISHOP: {
      const Walked w = walk_board(C, s, diagonals, false, true, true);
      EXPECT_EQ(bishop_mobility<C>(s), w.weight + weights.bishop_mobility[w.count]) << square_name(s);
      clear_zone();
      EXPECT_EQ(bishop_attack_mobility<C>(ev, s), w.weight + weights.bishop_mobility[w.count]) << square_name(s);
      expect_zone(C, w, false, "bishop", s);
      break;
    }
    case ROOK: {
      const Walked w = walk_board(C, s, straights, false, true, false);
      for (int endgame : {0, 1}) {
        ev.endgame = static_cast<unsigned char>(endgame);
        const int table = endgame ? weights.rook_mobility_eg[w.count] : weights.rook_mobility_mg[w.count];
        EXPECT_EQ(rook_mobility<C>(ev, s), w.weight + table) << square_name(s);
      }
      ev.endgame = 0;
      clear_zone();
      EXPECT_EQ(rook_attack_mobility<C>(ev, s), w.weight + weights.rook_mobility_mg[w.count]) << square_name(s);
      expect_zone(C, w, false, "rook", s);
      break;
    }
    case QUEEN: {
      // Out of attack mode a blocker adds no weight, and the own seventh rank 10.
      const Walked quiet = walk_board(C, s, all_rays, true, false, false);
      const int rank = square_rank[s];
      const int seventh = (C == WHITE ? rank : 9 - rank) == 7 ? 10 : 0;
      for (int endgame : {0, 1}) {
        ev.endgame = static_cast<unsigned char>(endgame);
        const int table = endgame ? weights.queen_mobility_eg[quiet.count] : weights.queen_mobility_mg[quiet.count];
        EXPECT_EQ(queen_mobility<C>(ev, s), quiet.weight + seventh + table) << square_name(s);
      }
      ev.endgame = 0;
      const Walked w = walk_board(C, s, all_rays, true, true, false);
      clear_zone();
      EXPECT_EQ(queen_attack_mobility<C>(ev, s), w.weight + weights.queen_mobility_mg[w.count]) << square_name(s);
      expect_zone(C, w, true, "queen", s);
      break;
    }
    case KNIGHT: {
      Walked w;
      const int king = king_sq<-C>();
      for (int j : {-21, -19, -12, -8, 8, 12, 19, 21}) {
        const int code = board[s + j];
        if (code == OFFBOARD) continue;
        w.weight += centre_weight[s + j];
        w.count += code * C <= 0;
        w.zone += near_king(s + j, king);
      }
      EXPECT_EQ(knight_mobility_term<C>(ev, s, false), w.weight + weights.knight_mobility[w.count]) << square_name(s);
      clear_zone();
      EXPECT_EQ(knight_mobility_term<C>(ev, s, true), w.weight + weights.knight_mobility[w.count]) << square_name(s);
      expect_zone(C, w, false, "knight", s);
      break;
    }
  }
}

class SliderRays : public EngineTest {};

TEST_F(SliderRays, WalksAgreeWithTheBoard) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "q3k2q/8/8/3QQ3/3qq3/8/8/Q3K2Q w - - 0 1",
      "1b1r2k1/B7/7q/2R5/5r2/8/Q6b/1K1R1B2 b - - 0 1",
  };
  std::mt19937 rng(20261218);
  int pieces = 0;
  for (int game = 0; game < 24; game++) {
    ASSERT_EQ(set_up_unchecked(starts[game % 4]), 1);
    for (int n = 0; n < 80; n++) {
      for (int s : board_squares) {
        if (board[s] == EMPTY || std::abs(board[s]) == PAWN || std::abs(board[s]) == KING) continue;
        pieces++;
        if (board[s] > 0)
          check_piece<WHITE>(s);
        else
          check_piece<BLACK>(s);
      }
      if (HasFailure()) return;
      ply = 0;
      move_start[0] = 0;
      generate_moves();
      std::vector<int> legal;
      for (int i = move_start[0]; i < move_start[1]; i++) {
        make_move(i);
        if (move_was_legal()) legal.push_back(i);
        unmake_move();
      }
      if (legal.empty()) break;
      make_move(legal[rng() % legal.size()]);
    }
  }
  EXPECT_GT(pieces, 5000);
}

TEST_F(SliderRays, SquareCountsAgree) {
  std::mt19937_64 rng(1218);
  for (int i = 0; i < 20000; i++) {
    // Sparse, dense and random sets.
    const uint64_t a = rng(), b = rng();
    for (uint64_t set : {a & b & rng(), a, a | b | rng(), ~uint64_t{0}, uint64_t{0}, uint64_t{1} << (a % 64)}) {
      int bits = 0;
      for (uint64_t x = set; x; x &= x - 1) bits++;
      ASSERT_EQ(square_count(set), bits) << set;
      ASSERT_EQ(portable_square_count(set), bits) << set;
    }
  }
}

}  // namespace
}  // namespace zq
