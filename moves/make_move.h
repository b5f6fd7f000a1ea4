// Making and taking back moves, with the key, tallies and counters kept
// current incrementally.
#pragma once

namespace zq {

// Plays move_list[index]; pushes its undo record. No legality test.
void make_move(int index);
// Takes back the move recorded at undo_stack[game_ply - 1].
void unmake_move();

}  // namespace zq
