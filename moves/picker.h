// The move picker of the search's move loops: the remaining move of the
// current ply's segment with the greatest ordering score, one at a time.
#pragma once

#include <cstdint>

#include "core/position.h"

namespace zq {

extern __thread int current_move_score;  // ordering score of the move most recently picked by a move loop
// The sorting picker of the node loops: after the second pick of a ply, the
// moves left are sorted once into pick_keys, so that the later picks read
// them in turn instead of scanning the segment again.
extern __thread uint64_t pick_keys[MOVE_LIST_SIZE + MOVE_LIST_SLACK];  // [move_list index]: sorted keys of its ply's moves, score high, index low; past them, the sort's scratch
extern __thread int pick_round[MAX_PLY + 1];  // [ply]: picks made before the sort (0 to 2), 3 once sorted
extern __thread int pick_next_key[MAX_PLY + 1];  // [ply]: pick_keys index of the next key once sorted
extern __thread int pick_last_key[MAX_PLY + 1];  // [ply]: one past its last key
extern __thread int pick_second[MAX_PLY + 1];    // [ply]: move_list index of the second pick, found by the first scan; -1 if none

// Index of the remaining move of the current ply's segment with the strictly
// greatest ordering score (first on ties), marked as picked; -1 when none is
// left. Sets current_move_score.
int pick_move();
// Ready the sorting picker for the moves just generated at this ply.
inline void start_picking() { pick_round[ply] = 0; }
// The same choice as pick_move, move for move, for a loop that began with
// start_picking and leaves the segment's scores to the picker.
int pick_next();

}  // namespace zq
