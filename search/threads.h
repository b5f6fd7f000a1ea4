// The helper threads of a parallel search. The thread that calls think is
// the main thread: it alone polls the input, reports and decides the move.
// The helpers search the same root, each on its own copy of the position
// and memories (the __thread globals), and share the transposition table,
// which is how their work reaches the main thread.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "moves/move_memories.h"

namespace zq {

constexpr int MAX_THREADS = 256;  // search threads, the main thread included

extern __thread int thread_index;  // 0 in the main thread, 1.. in the helpers
extern int thread_count;           // search threads, the main thread included; 1 by default

// Sets the number of search threads (clamped to 1..MAX_THREADS), starting
// or ending helpers; only between searches. Returns the number set.
int set_threads(int count);
// Ends every helper and waits for it (the quit; free_tables calls it).
void end_threads();

// The main thread, its root moves generated and checked (root slots 0..m-1,
// the illegal ones marked as picked): every helper takes a copy of the
// position and searches it until stop_helpers, iterations 1..depth_limit.
void start_helpers(int m, int depth_limit);
// Tells the helpers to stop; they leave their searches within a poll.
void stop_helpers();
// Stops the helpers and waits until none searches. think returns as soon as
// it has told them to stop, so they may still be on their way out: anything
// that changes what a search reads (an option, the weights, the style, the
// tables, the book, a new game or position, the thread count) calls this
// first. Between searches it costs a lock; it is the one place that waits.
void settle_search();

// In the main thread's poll: publishes its node count for the helpers.
void publish_main_nodes();
// In a helper, the search's poll: publishes its node count; 1 once the
// main thread stops it or every thread's nodes together reach the limit.
int helper_poll();
// Nodes of this think over every thread: the main thread's exactly, the
// helpers' as they last published them (exact once stopped).
uint64_t total_nodes();
// Each helper zeroes its evaluation cache before its next search.
void clear_helper_caches();

// A finished iteration of one thread: its root move, score and line.
struct ThreadLine {
  int depth;                    // the iteration; 0 for none
  int score;                    // root score
  int from, to, promotion;      // the root move, as move_list holds it
  ShortMove line[MAX_PLY + 1];  // the principal variation; from 0 ends it
};

// What the vote weighs of one thread's finished iteration.
struct LineVote {
  int depth;
  int score;
  int from, to, promotion;
};

// The line the threads agree on, an index into lines[0..count-1]. A mate
// the search proved wins outright (the quickest). Otherwise every line at
// most one iteration short of the deepest votes for its root move by its depth times its score above the lowest
// (plus a little, so the lowest still counts): a move many deep lines hold
// good beats one that a single line found; the deepest line of the winning
// move is taken, the first of equals.
int vote_line(const LineVote* lines, int count);

// In the main thread, the iteration it is starting (the helpers spread over
// the depths around it).
void note_main_iteration(int n);
// Deepest iteration a helper has finished in this think; 0 when none or no
// helper searches this think.
int helpers_finished_depth();
// True when a helper has finished the search's last iteration: the search
// has nothing more to find.
bool helpers_reached_limit();
// The vote of the main thread's line (depth, score, root move) with the
// helpers' last finished iterations: true when a helper's line wins and is
// at least min_depth deep; it is then copied to *out.
bool voted_helper_line(int depth, int score, const Move& move, int min_depth, ThreadLine* out);

}  // namespace zq
