// The alpha-beta node and the quiescence search, with what their move loops
// share.
#pragma once

#include "core/position.h"
#include "core/score.h"
#include "moves/attacks.h"  // to_move_in_check, for the search's callers

namespace zq {

#ifdef ZQ_FUZZING
constexpr int POLL_INTERVAL = 256;     // the fuzz build's searches stop within a few milliseconds
#else
constexpr int POLL_INTERVAL = 8192;    // nodes between two looks at the clock and the input
#endif
constexpr int MAX_SEARCH_PLY = MAX_PLY - 1;  // deepest ply that still searches moves

extern __thread int current_move_score;  // ordering score of the move most recently picked by a move loop
// The sorting picker of the node loops: after the second pick of a ply, the
// moves left are sorted once into pick_keys, so that the later picks read
// them in turn instead of scanning the segment again.
extern __thread uint64_t pick_keys[MOVE_LIST_SIZE + MOVE_LIST_SLACK];  // [move_list index]: sorted keys of its ply's moves, score high, index low; past them, the sort's scratch
extern __thread int pick_round[MAX_PLY + 1];  // [ply]: picks made before the sort (0 to 2), 3 once sorted
extern __thread int pick_next_key[MAX_PLY + 1];  // [ply]: pick_keys index of the next key once sorted
extern __thread int pick_last_key[MAX_PLY + 1];  // [ply]: one past its last key
extern __thread int pick_second[MAX_PLY + 1];    // [ply]: move_list index of the second pick, found by the first scan; -1 if none

// Fail-soft alpha-beta search of the current position, depth in half plies.
// allow_null 0 forbids the null move and the static null-move test here;
// in_check tells whether the side to move is in check. A stopped search
// returns 0, which means nothing.
int search(int alpha, int beta, int depth, int allow_null, int in_check);
// Fail-soft capture search with a stand-pat score; qdepth is 0 at the first
// quiescence node below search and falls by one per capture.
int quiesce(int alpha, int beta, int qdepth);

// Index of the remaining move of the current ply's segment with the strictly
// greatest ordering score (first on ties), marked as picked; -1 when none is
// left. Sets current_move_score.
int pick_move();
// Ready the sorting picker for the moves just generated at this ply.
inline void start_picking() { pick_round[ply] = 0; }
// The same choice as pick_move, move for move, for a loop that began with
// start_picking and leaves the segment's scores to the picker.
int pick_next();
// 1 when the current position occurred before since the last capture or
// pawn move.
int is_repetition();
// 1 when no further moves may be generated at this ply, or made on the
// record: the node must be scored as a leaf.
int out_of_room();
// Adds bonus to the history of the side to move for (from, to); once a
// value passes 1,800,000 every value and history_max are quartered.
void raise_history(int from, int to, int bonus);

}  // namespace zq
