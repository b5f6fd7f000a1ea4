// The think driver: book, iterative deepening over the root moves, the
// stopping rules, the report, and the move played on the board.
#pragma once

#include <cstdint>

namespace zq {

constexpr int MAX_ITERATIONS = 100;  // iterations a think may run, whatever max_depth says

extern int stop_search;          // set by the poll: every search level returns at once
extern uint64_t nodes;           // nodes searched in this think
extern int64_t search_start_ms;  // monotonic clock reading when this think started
extern int64_t deadline_ms;      // search_start_ms + time_limit_ms
extern int current_iteration;    // iteration being searched, in plies
extern int first_root_move;      // 1 while root move 0 is searched
extern int search_depth_cap;     // when above 0, no search goes deeper than this many plies (fuzzing)
extern int search_time_cap_ms;   // when above 0, no search has a larger budget (fuzzing)
extern int unstable_best_move;   // 1 when the best move kept changing in the last iteration
extern int best_move_changes[MAX_ITERATIONS + 2];  // [iteration]: times a later root move became best
extern int bench_mode;           // 1 while the benchmark runs: no output, no poll, no move played

// Chooses a move for the side to move and plays it (or, analysing or
// pondering, searches until stopped), printing its output.
void think();

}  // namespace zq
