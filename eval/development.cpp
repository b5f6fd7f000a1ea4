// The development term: minor pieces out, castling, free centre pawns.
#include "core/position.h"
#include "eval/weights.h"
#include "eval/piece_terms.h"

namespace zq {

// One body serves both colours: squares are written from White's side and turned by view<C>, while
// C * kind gives the code of an own man and -C * kind that of an enemy one.
template <int C>
int development_term(EvalScratch& ev) {
  auto has = [](int white_sq, int kind) { return board[view<C>(white_sq)] == C * kind; };
  auto enemy_has = [](int white_sq, int kind) { return board[view<C>(white_sq)] == -C * kind; };
  auto occupied = [](int white_sq) { return board[view<C>(white_sq)] != EMPTY; };
  int score = 0;

  if (has(D2, PAWN) && occupied(D3)) score -= weights.blocked_centre_pawn;
  if (has(E2, PAWN) && occupied(E3)) score -= weights.blocked_centre_pawn;
  if (has(D4, PAWN) && has(C2, PAWN) && has(C3, KNIGHT)) score -= weights.blocked_c_pawn;

  const int king_file = square_file[king_sq<C>()];
  if (has(B2, BISHOP)) {
    if (has(C3, PAWN)) score -= weights.fianchetto_blocked;
    // The bool picks the entry: 1 once castled with the king on files 1 to 3, the bishop's own
    // wing, otherwise 0.
    if ((has(B3, PAWN) && has(A2, PAWN)) || has(C2, PAWN)) score += weights.fianchetto[castled<C>() && king_file <= 3];
    if ((enemy_has(D4, PAWN) && enemy_has(E5, PAWN)) || enemy_has(C5, PAWN)) score -= weights.fianchetto_opposed;
  }
  if (has(G2, BISHOP)) {
    if (has(F3, PAWN)) score -= weights.fianchetto_blocked;
    if ((has(G3, PAWN) && has(H2, PAWN)) || has(F2, PAWN)) score += weights.fianchetto[castled<C>() && king_file >= 6];
    if ((enemy_has(E4, PAWN) && enemy_has(D5, PAWN)) || enemy_has(F5, PAWN)) score -= weights.fianchetto_opposed;
  }

  int count = 0;
  if (castled<C>()) {
    count++;
    score += weights.castled;
  }
  // The minor pieces still at home, in one count of the men sets.
  // The mirrored square's bit differs in the rank bits only.
  auto bit = [](int white_sq) { return uint64_t{1} << (square_bits.bit[white_sq] ^ (C == WHITE ? 0 : 56)); };
  const uint64_t* own = men_of<C>();
  // Only minors still on their home squares are subtracted from four, so a captured one counts as
  // developed.
  count += 4 - square_count((own[KNIGHT] & (bit(B1) | bit(G1))) | (own[BISHOP] & (bit(C1) | bit(F1))));
  development<C>(ev) = count;

  if (has(D4, PAWN) || has(E4, PAWN)) score += weights.centre_pawn;
  if (pawn_count<C>() < pawn_count<-C>() && piece_count<C>() == piece_count<-C>()) score -= weights.pawn_down_development;
  // count runs from 0 to 5, so the index does too. Castled with one knight at home gives 1 + 4 - 1
  // = 4 and entry 1; uncastled with all four at home gives entry 5.
  return score + weights.development_penalty[5 - count];
}

template int development_term<WHITE>(EvalScratch&);
template int development_term<BLACK>(EvalScratch&);

}  // namespace zq
