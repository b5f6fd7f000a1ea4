// The middle-game piece loop: square tables, pawn attacks, trapped pieces,
// castling rights, early queen, rook files and seventh rank, outposts,
// mobility and closeness to the enemy king.
#include "core/init.h"
#include "core/position.h"
#include "eval/weights.h"
#include "eval/evaluate.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"

namespace zq {

// Kept out of line: inlined into the evaluation driver with the rest of the
// middle game, its loops came out with more spills and ran more instructions.
template <int C>
__attribute__((noinline)) int middlegame_pieces(EvalScratch& ev) {
  const int ci = colour_index(C);
  const int their_king = king_sq<-C>();
  // Distances to the enemy king from its row: the table is symmetric.
  const int* to_their_king = square_distance[their_king];
  const bool attack = attack_mode<C>(ev) != 0;
  const uint64_t* own = men_of<C>();
  // Squares the enemy pawns capture onto.
  const uint64_t hit = pawn_attack_set<-C>();
  int sum = 0;

  // Kind by kind from the men sets, each in a1..h8 order, without a list or
  // a switch on the board: the sum, the counts and the king-zone tallies do
  // not depend on the order, and the bishop colour is the last bishop's in
  // a1..h8 order.
  {
    const int s = king_sq<C>();
    sum += pst_mg[ci][PST_KING][s];
    if (!castled<C>() && (square_moves[view<C>(E1)] > 0 ||
                          (square_moves[view<C>(H1)] > 0 && square_moves[view<C>(A1)] > 0)))
      sum -= weights.uncastled_king;
  }

  for (uint64_t m = own[QUEEN]; m; m &= m - 1) {
    const int s = lowest_square(m);
    const bool attacked = hit & m & (0 - m);
    queens<C>(ev)++;
    if (attacked) sum -= weights.queen_hit_mg;
    if (development<C>(ev) <= 2 && relative_rank<C>(s) > 2) sum -= weights.early_queen;
    if (relative_rank<C>(s) == 7) sum += weights.queen_seventh_mg[relative_rank<C>(their_king) == 8];
    sum += pst_mg[ci][PST_QUEEN][s];
    sum += attack ? queen_attack_mobility<C>(ev, s) : queen_mobility<C>(ev, s);
    sum += weights.queen_tropism[to_their_king[s]];
  }

  for (uint64_t m = own[ROOK]; m; m &= m - 1) {
    const int s = lowest_square(m);
    const bool attacked = hit & m & (0 - m);
    rooks<C>(ev)++;
    if (attacked) sum -= weights.rook_hit_mg;
    if (!castled<C>()) {
      const int k = view<C>(king_sq<C>()), r = view<C>(s);
      if (((k == F1 || k == G1) && (r == G1 || r == H1 || r == H2)) ||
          ((k == C1 || k == B1) && (r == A1 || r == B1 || r == A2))) {
        sum -= weights.trapped_rook;
        continue;
      }
    }
    sum += pst_mg[ci][PST_ROOK][s];
    if (development<C>(ev) <= 2) continue;
    if (rook_seventh<C>(s)) sum += weights.rook_seventh_mg;
    sum += rook_file_bonus<C>(ev, s);
    sum += attack ? rook_attack_mobility<C>(ev, s) : rook_mobility<C>(ev, s);
    sum += weights.piece_tropism[to_their_king[s]];
  }

  if (own[BISHOP]) bishop_colour<C>(ev) = dark_square[highest_square(own[BISHOP])];
  for (uint64_t m = own[BISHOP]; m; m &= m - 1) {
    const int s = lowest_square(m);
    const bool attacked = hit & m & (0 - m);
    bishops<C>(ev)++;
    if (attacked) sum -= weights.bishop_hit_mg;
    const int trapped = trapped_bishop_penalty<C>(s);
    if (trapped) {
      sum += trapped;
      continue;
    }
    sum += pst_mg[ci][PST_BISHOP][s];
    sum += attack ? bishop_attack_mobility<C>(ev, s) : bishop_mobility<C>(s);
    sum += weights.piece_tropism[to_their_king[s]];
  }

  for (uint64_t m = own[KNIGHT]; m; m &= m - 1) {
    const int s = lowest_square(m);
    const bool attacked = hit & m & (0 - m);
    knights<C>(ev)++;
    if (attacked) sum -= weights.knight_hit_mg;
    sum += knight_outpost_bonus<C>(s);
    sum += pst_mg[ci][PST_KNIGHT][s];
    sum += knight_mobility_term<C>(ev, s, attack);
    sum += weights.piece_tropism[to_their_king[s]];
  }
  return sum + pawn_mg<C>(ev);
}

template int middlegame_pieces<WHITE>(EvalScratch&);
template int middlegame_pieces<BLACK>(EvalScratch&);

}  // namespace zq
