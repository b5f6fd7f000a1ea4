// Slider mobility: a bishop, rook or queen scored by the squares it reaches.
#pragma once

namespace zq {

// Bonus for the colour C (+1 White, -1 Black) of its slider on sq. Rooks and
// queens read endgame_flag to pick their table.
template <int C> int bishop_mobility(int sq);
template <int C> int rook_mobility(int sq);
template <int C> int queen_mobility(int sq);

}  // namespace zq
