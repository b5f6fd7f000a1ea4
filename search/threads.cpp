#include "search/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/position.h"
#include "core/score.h"
#include "eval/eval_cache.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_memories.h"
#include "moves/ordering.h"
#include "search/memory.h"
#include "search/root.h"
#include "search/statistics.h"
#include "search/think.h"

namespace zq {

__thread int thread_index = 0;
int thread_count = 1;

namespace {

constexpr uint64_t HELPER_EVAL_CACHE_ENTRIES = 262144;  // 4 MiB per helper

// The root as the main thread hands it over.
struct RootCopy {
  PositionState position;
  uint64_t generated_key;
  int generated_in_check;
  UndoRec undo_stack[GAME_HISTORY_SIZE];
  int moves;  // root slots
  Move move_list[MOVE_LIST_SIZE];
  int depth_limit;
  uint64_t node_limit;  // the node limit of this search
};

struct Helper {
  int index = 0;
  std::thread thread;
  alignas(64) std::atomic<uint64_t> nodes{0};  // published node count of this think
  bool clear_cache = false;                    // under the lock: zero the cache before the next search
  uint64_t seen = 0;                           // under the lock: the last search it took part in
};

std::vector<std::unique_ptr<Helper>> helpers;  // helper k - 1 is thread k
RootCopy root_copy;                            // written by the main thread before it wakes the helpers
std::mutex lock;                               // guards what follows
std::condition_variable wake;                  // a new search or the end
std::condition_variable idle;                  // a helper left its search
uint64_t generation = 0;                       // searches started
int running = 0;                               // helpers inside a search
bool ending = false;                           // the helpers must leave
std::atomic<int> stop_flag{0};                 // the main thread stopped this search
std::atomic<uint64_t> main_nodes{0};           // the main thread's node count as of its last poll
// No helper outlives the program, however it ends.
struct EndAtExit {
  ~EndAtExit() { end_threads(); }
} end_at_exit;
__thread std::atomic<uint64_t>* own_nodes = nullptr;  // in a helper: where it publishes its count
__thread uint64_t own_node_limit = 0;                 // in a helper: the node limit of its search, 0 for none

// One copy between the root copy and this thread's globals: Save writes
// the globals into the copy (the main thread), otherwise the copy into the
// globals (a helper). The two directions cannot drift apart.
template <bool Save, typename T>
inline void sync(T& saved, T& live) {
  if (Save)
    saved = live;
  else
    live = saved;
}

template <bool Save>
inline void sync_bytes(void* saved, void* live, size_t bytes) {
  if (Save)
    std::memcpy(saved, live, bytes);
  else
    std::memcpy(live, saved, bytes);
}

template <bool Save>
void sync_root(RootCopy& r) {
  if (Save)
    save_position(&r.position);
  else
    restore_position(r.position);
  sync<Save>(r.generated_key, generated_key[0]);
  sync<Save>(r.generated_in_check, generated_in_check[0]);
  sync_bytes<Save>(r.undo_stack, undo_stack, sizeof(UndoRec) * static_cast<size_t>(game_ply));
  sync_bytes<Save>(r.move_list, move_list, sizeof(Move) * static_cast<size_t>(r.moves));
}

// The position of the root copy into this thread's globals.
void take_root() {
  sync_root<false>(root_copy);
  ply = 0;
  move_start[0] = 0;
  move_start[1] = root_copy.moves;
  move_top = root_copy.moves;
}

// A helper's iterative deepening: full-window principal-variation root
// loops, the best move of each iteration first in the next. Odd helpers
// start an iteration ahead, so that the threads spread over two depths.
void helper_search(int m, int depth_limit) {
  for (int n = 1 + (thread_index & 1); n <= depth_limit; n++) {
    if (stop_flag.load(std::memory_order_relaxed)) return;
    const int d = ONE_PLY * (n - 1);
    int alpha = -INFINITE_SCORE;
    const int beta = INFINITE_SCORE;
    bool first = true;
    for (int i = 0; i < m; i++) {
      if (move_list[i].score == SCORE_PICKED) continue;
      if (stop_flag.load(std::memory_order_relaxed)) return;
      make_move(i);
      int v;
      if (first) {
        v = -reply_search(-beta, -alpha, d);
      } else {
        v = -reply_search(-alpha - 1, -alpha, d);
        if (v > alpha && !stop_search) v = -reply_search(-beta, -alpha, d);
      }
      unmake_move();
      if (stop_search) return;
      first = false;
      if (v > alpha) {
        alpha = v;
        promote_to_front(i);
      }
    }
  }
}

void helper_main(Helper* self) {
  thread_index = self->index;
  own_nodes = &self->nodes;
  eval_cache_entries = HELPER_EVAL_CACHE_ENTRIES;
  if (!allocate_eval_cache()) eval_cache_entries = 0;  // no cache: slower, not wrong
  for (;;) {
    int m = 0, depth_limit = 0;
    {
      std::unique_lock<std::mutex> guard(lock);
      wake.wait(guard, [&] { return ending || generation != self->seen; });
      if (ending) break;
      self->seen = generation;
      if (self->clear_cache) clear_eval_cache();
      self->clear_cache = false;
      take_root();
      m = root_copy.moves;
      depth_limit = root_copy.depth_limit;
      own_node_limit = root_copy.node_limit;
    }
    stop_search = 0;
    clear_statistics();
    clear_move_memories();
    hash_move = ShortMove{0, 0, 0, 0, 0};
    helper_search(m, depth_limit);
    self->nodes.store(nodes, std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(lock);
    running--;
    idle.notify_all();
  }
  free_eval_cache();
}

}  // namespace

int set_threads(int count) {
  if (count < 1) count = 1;
  if (count > MAX_THREADS) count = MAX_THREADS;
  if (count == thread_count && static_cast<int>(helpers.size()) == count - 1) return count;
  end_threads();
  for (int k = 1; k < count; k++) {
    helpers.emplace_back(new Helper);
    Helper* h = helpers.back().get();
    h->index = k;
    h->seen = generation;  // no helper thread runs yet: nothing else reads it
    h->thread = std::thread(helper_main, h);
  }
  thread_count = count;
  return count;
}

void end_threads() {
  {
    std::lock_guard<std::mutex> guard(lock);
    ending = true;
  }
  stop_flag.store(1);
  wake.notify_all();
  for (auto& h : helpers) h->thread.join();
  helpers.clear();
  std::lock_guard<std::mutex> guard(lock);
  ending = false;
  running = 0;
  thread_count = 1;
}

void start_helpers(int m, int depth_limit) {
  if (helpers.empty()) return;
  std::lock_guard<std::mutex> guard(lock);
  RootCopy& r = root_copy;
  r.moves = m;
  sync_root<true>(r);
  r.depth_limit = depth_limit;
  r.node_limit = search_limits.nodes;
  for (auto& h : helpers) h->nodes.store(0, std::memory_order_relaxed);
  main_nodes.store(0, std::memory_order_relaxed);
  stop_flag.store(0);
  running = static_cast<int>(helpers.size());
  generation++;
  wake.notify_all();
}

void stop_helpers() { stop_flag.store(1); }

void wait_helpers() {
  if (helpers.empty()) return;
  std::unique_lock<std::mutex> guard(lock);
  idle.wait(guard, [] { return running == 0; });
}

void publish_main_nodes() { main_nodes.store(nodes, std::memory_order_relaxed); }

int helper_poll() {
  own_nodes->store(nodes, std::memory_order_relaxed);
  if (stop_flag.load(std::memory_order_relaxed)) return 1;
  // A node limit is kept by every thread: the main thread alone would let
  // the helpers run on while it waits for a core.
  if (own_node_limit == 0) return 0;
  uint64_t sum = main_nodes.load(std::memory_order_relaxed);
  for (auto& h : helpers) sum += h->nodes.load(std::memory_order_relaxed);
  return sum >= own_node_limit ? 1 : 0;
}

uint64_t total_nodes() {
  uint64_t sum = nodes;
  for (auto& h : helpers) sum += h->nodes.load(std::memory_order_relaxed);
  return sum;
}

void clear_helper_caches() {
  std::lock_guard<std::mutex> guard(lock);
  for (auto& h : helpers) h->clear_cache = true;
}

}  // namespace zq
