// Pseudo-legal move generation for the side to move at the current ply.
#pragma once

#include <cstdint>

namespace zq {

// What a count of legal moves needs to know of a position whose side to move
// is not in check: its king and the men pinned to it.
struct LeafRules {
  int king;              // square of the side to move's king
  int pins;              // number of pinned men
  uint64_t pinned;       // set of their squares (bits as in core/position.h)
  int pinned_sq[8];      // [pin]: square of the pinned man
  uint64_t pin_line[8];  // [pin]: squares on its line seen from the king, where it may go
};

// Appends every pseudo-legal move from move_list[move_start[ply]] on, each
// with its ordering score, and sets move_start[ply + 1].
void generate_moves();
// The same, for a caller that knows whether the side to move is in check
// (in_check 1 or 0) and so spares the attack test.
void generate_moves_in_check_known(int in_check);
// The same moves without ordering scores (all 0), for counts that never pick.
void generate_moves_unscored();
// Counts the legal moves of the position at ply without appending them,
// given its rules (the side to move must not be in check); only castlings and
// en-passant captures are appended, from move_start[ply] on, for a test by
// making them. Sets move_start[ply + 1].
uint64_t count_leaf_moves(const LeafRules& rules);
// Generates at the current ply and counts the moves that are legal.
int count_legal_moves();
// Index of the move from from to to among the current ply's generated
// moves, -1 when there is none; of the four promotions, the one that makes
// the kind promotion (QUEEN, ROOK, BISHOP or KNIGHT).
int find_move(int from, int to, int promotion);

}  // namespace zq
