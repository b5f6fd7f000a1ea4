// The alpha-beta node and the quiescence search, with what their move loops
// share.
#pragma once

#include <cstdint>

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

// Fail-soft alpha-beta search of the current position, depth in half plies.
// allow_null 0 forbids the null move and the static null-move test here;
// in_check tells whether the side to move is in check. A stopped search
// returns 0, which means nothing. excluded, a move as move_pair makes it,
// is skipped: the singular test's search of the other moves, which neither
// reads nor writes the table's entry of the node; 0 searches every move.
int search(int alpha, int beta, int depth, int allow_null, int in_check, uint64_t excluded = 0);
// Fail-soft capture search with a stand-pat score; qdepth is 0 at the first
// quiescence node below search and falls by one per capture.
int quiesce(int alpha, int beta, int qdepth);

// 1 when no further moves may be generated at this ply, or made on the
// record: the node must be scored as a leaf.
int out_of_room();
// Adds bonus to the history of the side to move for (from, to); once a
// value passes 1,800,000 every value and history_max are quartered.
void raise_history(int from, int to, int bonus);

}  // namespace zq
