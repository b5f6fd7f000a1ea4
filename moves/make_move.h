// Making and taking back moves, with the key, tallies and counters kept
// current incrementally.
#pragma once

namespace zq {

// Plays move_list[index]; pushes its undo record. No legality test.
void make_move(int index);
// Takes back the move recorded at undo_stack[game_ply - 1].
void unmake_move();

// The null move: the side to move passes, ply stays. Its undo record holds
// the key (a position of the line, for the repetition scan) and the
// en-passant square, with from, to and captured zero.
void make_null_move();
// Takes back the null move made last.
void unmake_null_move();

}  // namespace zq
