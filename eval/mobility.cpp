// The slider mobility functions. One ray walk serves the three kinds; they
// differ in their rays, in what a blocker is worth and in their tables.
#include "eval/mobility.h"

#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/side_view.h"
#include "eval/tables.h"

namespace zq {

namespace {

const int bishop_rays[4] = {11, 9, -11, -9};
const int rook_rays[4] = {10, -10, 1, -1};

// Walks one bishop or rook ray from s, adding to count and weight. The
// forward bishop rays also charge own pawns and blockers in the own half.
template <int C>
void walk_minor_ray(int s, int dir, bool bishop_forward, int& count, int& weight) {
  int t = s + dir;
  while (board[t] == EMPTY) {
    count++;
    weight += centre_weight[t];
    t += dir;
  }
  if (board[t] == OFFBOARD) return;
  weight += centre_weight[t];
  if (is_enemy<C>(board[t])) count++;
  if (bishop_forward) {
    if (board[t] == C * PAWN) weight -= board[t + forward<C>()] == -C * PAWN ? 8 : 4;
    if (relative_rank<C>(t) <= 4) weight -= 8;
  }
}

}  // namespace

template <int C>
int bishop_mobility(int s) {
  int count = 0, weight = 0;
  for (int dir : bishop_rays) {
    // The forward rays of White are +11 and +9, of Black -11 and -9.
    walk_minor_ray<C>(s, dir, dir * C > 0, count, weight);
  }
  return weight + bishop_mobility_table[count];
}

template <int C>
int rook_mobility(EvalScratch& ev, int s) {
  int count = 0, weight = 0;
  for (int dir : rook_rays) walk_minor_ray<C>(s, dir, false, count, weight);
  return weight + (ev.endgame ? rook_mobility_eg[count] : rook_mobility_mg[count]);
}

template <int C>
int queen_mobility(EvalScratch& ev, int s) {
  int count = 0;
  int weight = relative_rank<C>(s) == 7 ? 10 : 0;
  for (int i = 0; i < 8; i++) {
    const int dir = i < 4 ? bishop_rays[i] : rook_rays[i - 4];
    int t = s + dir;
    while (board[t] == EMPTY) {
      count++;
      weight += centre_weight[t];
      t += dir;
    }
    // An enemy pawn or an own man adds nothing; the blocker adds no weight.
    if (is_enemy<C>(board[t]) && board[t] != -C * PAWN) count++;
  }
  return weight + (ev.endgame ? queen_mobility_eg[count] : queen_mobility_mg[count]);
}

template int bishop_mobility<WHITE>(int);
template int bishop_mobility<BLACK>(int);
template int rook_mobility<WHITE>(EvalScratch&, int);
template int rook_mobility<BLACK>(EvalScratch&, int);
template int queen_mobility<WHITE>(EvalScratch&, int);
template int queen_mobility<BLACK>(EvalScratch&, int);

}  // namespace zq
