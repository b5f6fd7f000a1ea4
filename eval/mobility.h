// Slider mobility: a bishop, rook or queen scored by the squares it reaches.
#pragma once

namespace zq {

struct EvalScratch;

// Bonus for the colour C (+1 White, -1 Black) of its slider on sq. Rooks and
// queens read the scratch end-game flag to pick their table.
template <int C> int bishop_mobility(int sq);
template <int C> int rook_mobility(EvalScratch& ev, int sq);
template <int C> int queen_mobility(EvalScratch& ev, int sq);

}  // namespace zq
