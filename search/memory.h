// How the search writes its move-ordering memories (moves/move_memories.h):
// the principal variation, killers and history.
#pragma once

#include <cstdint>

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

// The bound of each of a quiet move's history and its two continuation
// entries under gravity, and of every continuation and capture entry: three
// of them summed stay at or above HISTORY_FLOOR.
constexpr int HISTORY_CAP = 10000;
static_assert(3 * HISTORY_CAP <= -HISTORY_FLOOR, "a quiet score stays above the floor");
// What the quiet memories move by under history_gravity at a node of that
// many plies: this for the move that cut or was best, its negative for the
// quiet moves tried before it.
inline int quiet_bonus(int plies) { return plies * plies * 32 < 1200 ? plies * plies * 32 : 1200; }
// The gravity update of the quiet move from, to at this node: its history
// and its continuation entries after the moves one and two plies back (rows
// as continuation_row gives them, null for none) each move by bonus, drawn
// back by their own size so that they stay within +-HISTORY_CAP and recent
// results outweigh old ones. Raises history_max.
void update_quiet_memories(int from, int to, int bonus, int16_t (*row1)[64], int16_t (*row2)[64]);
// The same for the continuation entries alone (history kept without
// gravity moves its own way).
void update_continuations(int from, int to, int bonus, int16_t (*row1)[64], int16_t (*row2)[64]);
// The same for the capture history of the capture from, to of a man of kind
// captured at this node.
void update_capture_memory(int from, int to, int captured, int bonus);

}  // namespace zq
