// Pseudo-legal move generation for the side to move at the current ply.
#pragma once

namespace zq {

// Appends every pseudo-legal move from move_list[move_start[ply]] on, each
// with its ordering score, and sets move_start[ply + 1].
void generate_moves();
// The same moves without ordering scores (all 0), for counts that never pick.
void generate_moves_unscored();
// Generates at the current ply and counts the moves that are legal.
int count_legal_moves();

}  // namespace zq
