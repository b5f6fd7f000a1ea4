// Attack and check tests, read off the men sets and the ray sets of
// core/ray_sets.h (the board only for the move just made).
#pragma once

#include <cstdint>

#include "core/position.h"

namespace zq {

// Set by generate_moves for the position it generated at each ply, so that
// move_was_legal can skip the full attack test for most moves.
extern __thread uint64_t generated_key[MAX_PLY + 1];  // [ply]: hash_key of the position generated at that ply
extern __thread int generated_in_check[MAX_PLY + 1];  // [ply]: 1 when its side to move was in check

// 1 when a man of the colour attacks sq (+1 White, any other value Black).
int is_attacked(int sq, int colour);
// 1 when a white man attacks sq.
int is_attacked_by_white(int sq);
// Called right after make_move: 1 when the king of the side that just moved
// is not attacked and the kings are not adjacent.
int move_was_legal();
// 1 when the side to move is in check.
int to_move_in_check();
// The same, called right after make_move of a legal move from a legal
// position (the side to move then was not giving check): a check can only
// come from the man that moved or through the square it left.
int move_gives_check();

// Attack test by colour C, written once for both colours.
template <int C>
int attacked_by(int sq);
// The same with the men of occupied as the blockers, for a caller that has
// lifted a man off the board (and off occupied); the attackers' men must all
// be in occupied.
template <int C>
int attacked_by(int sq, uint64_t occupied);

}  // namespace zq
