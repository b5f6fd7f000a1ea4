// The time use of a search: whether an iteration may start, what a new best
// move changes, and whether the poll must stop the search. Each style has
// its policy (search/style_row.h picks it); the normal search, the line
// search of MultiPV and the strength limit all ask the one in force.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "moves/move_memories.h"

namespace zq {

struct TimePolicy {
  // Before iteration n, elapsed milliseconds after the search's start:
  // false when the search should stop instead.
  bool (*may_start)(int n, int64_t elapsed);
  // Iteration n has a new best move (best_move_changes[n] counts it).
  void (*new_best_move)(int n);
  // At the main thread's poll, past the input and the fixed limits: true
  // when the time is up.
  bool (*must_stop)(int64_t now);
  // A fixed move time is spent whole: an easy recapture does not end it.
  bool whole_move_time;
  // Iteration n's root failed low, below bound, under an aspiration window
  // (null: nothing changes); its search goes on in a wider window.
  void (*root_failed_low)(int n, int bound);
};

extern const TimePolicy classic_time_policy;  // a budget, iterations until 60% of it, a second budget when the best move is in doubt
extern const TimePolicy strong_time_policy;   // an aim scaled by the best move's changes, the score's fall (a root fail-low's too) and its stability
extern const TimePolicy* time_policy;         // of the running search (main thread); classic's until a think sets it

// The time use's record, cleared at the start of every think.
void start_time_use();
// Iteration n has ended with root score score and best move best.
void record_iteration(int n, int score, const Move& best);

}  // namespace zq
