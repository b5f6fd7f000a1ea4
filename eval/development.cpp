// The development term: minor pieces out, castling, free centre pawns.
#include "core/position.h"
#include "eval/piece_terms.h"

namespace zq {

template <int C>
int development_term(EvalScratch& ev) {
  auto has = [](int white_sq, int kind) { return board[view<C>(white_sq)] == C * kind; };
  auto enemy_has = [](int white_sq, int kind) { return board[view<C>(white_sq)] == -C * kind; };
  auto occupied = [](int white_sq) { return board[view<C>(white_sq)] != EMPTY; };
  int score = 0;

  if (has(D2, PAWN) && occupied(D3)) score -= 20;
  if (has(E2, PAWN) && occupied(E3)) score -= 20;
  if (has(D4, PAWN) && has(C2, PAWN) && has(C3, KNIGHT)) score -= 20;

  const int king_file = square_file[king_sq<C>()];
  if (has(B2, BISHOP)) {
    if (has(C3, PAWN)) score -= 10;
    if ((has(B3, PAWN) && has(A2, PAWN)) || has(C2, PAWN)) score += castled<C>() && king_file <= 3 ? 16 : 8;
    if ((enemy_has(D4, PAWN) && enemy_has(E5, PAWN)) || enemy_has(C5, PAWN)) score -= 20;
  }
  if (has(G2, BISHOP)) {
    if (has(F3, PAWN)) score -= 10;
    if ((has(G3, PAWN) && has(H2, PAWN)) || has(F2, PAWN)) score += castled<C>() && king_file >= 6 ? 16 : 8;
    if ((enemy_has(E4, PAWN) && enemy_has(D5, PAWN)) || enemy_has(F5, PAWN)) score -= 20;
  }

  int count = 0;
  if (castled<C>()) {
    count++;
    score += 20;
  }
  count += !has(B1, KNIGHT);
  count += !has(C1, BISHOP);
  count += !has(F1, BISHOP);
  count += !has(G1, KNIGHT);
  development<C>(ev) = count;

  if (has(D4, PAWN) || has(E4, PAWN)) score += 10;
  if (pawn_count<C>() < pawn_count<-C>() && piece_count<C>() == piece_count<-C>()) score -= 40;
  return score + development_penalty[5 - count];
}

template int development_term<WHITE>(EvalScratch&);
template int development_term<BLACK>(EvalScratch&);

}  // namespace zq
