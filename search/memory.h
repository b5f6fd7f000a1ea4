// How the search writes its move-ordering memories (moves/move_memories.h):
// the principal variation, killers and history.
#pragma once

#include "core/position.h"
#include "moves/move_memories.h"

namespace zq {

// Records move_list[index], made at the current ply and taken back, as the
// best move of this ply, followed by the line below it.
void update_pv(int index);
// Empties the principal-variation row of the current ply.
inline void clear_pv_row() { pv_table[ply][0].from = 0; }
// Killer update at a cut-off with score v by a move at the current ply.
void update_killers(int v, int from, int to, int captured, int promotion);
// Adds bonus to the history entry of the side to move; raises history_max.
void add_history(int from, int to, int bonus);
// Takes malus from the history entry of the side to move, down to
// HISTORY_FLOOR at most.
void lower_history(int from, int to, int malus);
// History values never fall below this: the pickers take a score at or
// below SCORE_PICKED for a move already picked and would skip the move.
constexpr int HISTORY_FLOOR = -30000;

}  // namespace zq
