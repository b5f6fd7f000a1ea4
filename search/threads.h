// The helper threads of a parallel search. The thread that calls think is
// the main thread: it alone polls the input, reports and decides the move.
// The helpers search the same root, each on its own copy of the position
// and memories (the __thread globals), and share the transposition table,
// which is how their work reaches the main thread.
#pragma once

#include <cstdint>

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
// Waits until no helper searches: before anything else touches the shared
// table or the thread count (a think, clearing, resizing, freeing).
void wait_helpers();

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

}  // namespace zq
