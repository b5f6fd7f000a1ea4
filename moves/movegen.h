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
// Index of the move from from to to among the current ply's generated
// moves, -1 when there is none; of the four promotions, the one that makes
// the kind promotion (QUEEN, ROOK, BISHOP or KNIGHT).
int find_move(int from, int to, int promotion);

}  // namespace zq
