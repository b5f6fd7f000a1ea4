// The slider mobility functions. One ray walk serves the three kinds; they
// differ in their rays, in what a blocker is worth and in their tables.
#include "eval/mobility.h"

#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/side_view.h"
#include "eval/slider_rays.h"
#include "eval/tables.h"
#include "eval/weights.h"

namespace zq {

template <int C>
int bishop_mobility(int s) {
  const RayWalk w = walk_rays<C, BISHOP, true>(square_bit(s));
  return w.weight + weights.bishop_mobility[w.count];
}

template <int C>
int rook_mobility(EvalScratch& ev, int s) {
  const RayWalk w = walk_rays<C, ROOK, true>(square_bit(s));
  return w.weight + (ev.endgame ? weights.rook_mobility_eg[w.count] : weights.rook_mobility_mg[w.count]);
}

// An enemy pawn or an own man adds nothing; the blocker adds no weight.
template <int C>
int queen_mobility(EvalScratch& ev, int s) {
  const RayWalk w = walk_rays<C, QUEEN, false>(square_bit(s));
  const int weight = w.weight + (relative_rank<C>(s) == 7 ? weights.queen_seventh_mobility : 0);
  return weight + (ev.endgame ? weights.queen_mobility_eg[w.count] : weights.queen_mobility_mg[w.count]);
}

template int bishop_mobility<WHITE>(int);
template int bishop_mobility<BLACK>(int);
template int rook_mobility<WHITE>(EvalScratch&, int);
template int rook_mobility<BLACK>(EvalScratch&, int);
template int queen_mobility<WHITE>(EvalScratch&, int);
template int queen_mobility<BLACK>(EvalScratch&, int);

}  // namespace zq
