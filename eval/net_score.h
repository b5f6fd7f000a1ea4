// The static score the search asks for: the net where the search's row
// says so (the strong style), the hand-made evaluation otherwise.
#pragma once

#include "core/search_steps.h"
#include "eval/evaluate.h"

namespace zq {

// The net's value of the position, but the hand-made evaluation's in the
// endings it scores exactly (no mating material, a bare king, one piece
// each, the one-pawn endings it knows), centipawns for the side to move.
int net_score(int alpha, int beta);

// The search's static score: the net's or the hand-made one, as the row in
// force chose (search_steps.net_eval). The window steers the hand-made
// evaluation's lazy exit.
inline int static_score(int alpha, int beta) { return search_steps.net_eval ? net_score(alpha, beta) : evaluate(alpha, beta); }

}  // namespace zq
