// Each search thread's accumulators of the net: one entry a position of the
// search line, kept move by move. make_move and make_null_move note what a
// move changes (when the net is in use), the entry is brought up to date
// when the position is evaluated, and unmake has nothing to do: the line's
// entries are indexed by game_ply from the search's root.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "eval/net_kernels.h"

namespace zq {

// Set by net_begin_search when the search evaluates with the net: make and
// the null move note their changes only then. Each thread's own.
extern __thread bool net_in_use;

// The start of a search of this thread at the current position: with on,
// the root's accumulators are computed and the moves are noted from here.
void net_begin_search(bool on);
// The end of the search: no move is noted any more.
inline void net_end_search() { net_in_use = false; }

// What make_move(m) will change, noted before it plays m.
void net_note_move(const Move& m);
// The null move changes nothing but the side: noted as an empty change.
void net_note_null_move();

// The net's value of the current position, centipawns for the side to
// move, from the line's accumulators (a full refresh outside a search).
int net_evaluate();
// The same from accumulators computed from scratch, with the kernels k.
int net_evaluate_fresh(const NetKernels& k);

// Checked builds: the line's accumulators of the current position against
// a full refresh; aborts with a report naming where when they differ.
void verify_net_accumulators(const char* where);

}  // namespace zq
