#include "search/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/position.h"
#include "core/search_steps.h"
#include "core/score.h"
#include "eval/eval_cache.h"
#include "eval/net_accumulator.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_memories.h"
#include "moves/ordering.h"
#include "search/memory.h"
#include "search/pruning.h"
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
  SearchSteps steps;    // the search's steps, as think resolved them
};

struct Helper {
  int index = 0;
  std::thread thread;
  alignas(64) std::atomic<uint64_t> nodes{0};  // published node count of this think
  std::atomic<int> iteration{0};               // iteration it searches; 0 between searches
  bool clear_cache = false;                    // under the lock: zero the cache before the next search
  uint64_t seen = 0;                           // under the lock: the last search it took part in
  std::mutex line_lock;                        // guards line
  ThreadLine line{};                           // its last finished iteration of this think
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
std::atomic<int> main_iteration{0};            // iteration the main thread searches
std::atomic<int> finished_depth{0};            // deepest iteration a helper finished in this think
bool helpers_started = false;                  // main thread only: the helpers search this think
// No helper outlives the program, however it ends.
struct EndAtExit {
  ~EndAtExit() { end_threads(); }
} end_at_exit;
__thread std::atomic<uint64_t>* own_nodes = nullptr;  // in a helper: where it publishes its count
__thread uint64_t own_node_limit = 0;                 // in a helper: the node limit of its search, 0 for none
__thread int own_iteration = 0;                       // in a helper: the iteration it searches
__thread bool overtaken = false;                      // in a helper: another thread finished that iteration first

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
  sync<Save>(r.steps, search_steps);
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

// The iteration a helper searches after iteration last: the next one,
// unless half the threads or more already search that deep, then deeper,
// so that the threads spread over the depths and each finds in the table
// what the shallower ones stored.
int next_iteration(const Helper* self, int last) {
  for (int n = last + 1;; n++) {
    int deep = main_iteration.load(std::memory_order_relaxed) >= n ? 1 : 0;
    for (const auto& h : helpers)
      if (h.get() != self && h->iteration.load(std::memory_order_relaxed) >= n) deep++;
    if (2 * deep < thread_count) return n;
  }
}

// A finished iteration n of this helper with root score alpha: its move and
// line where the main thread reads them.
void publish_line(Helper* self, int n, int alpha) {
  {
    std::lock_guard<std::mutex> guard(self->line_lock);
    ThreadLine& t = self->line;
    t.depth = n;
    t.score = alpha;
    t.from = move_list[0].from;
    t.to = move_list[0].to;
    t.promotion = move_list[0].promotion;
    for (int k = 0; k <= MAX_PLY; k++) {
      t.line[k] = pv_table[0][k];
      if (pv_table[0][k].from == 0) break;
    }
  }
  int deepest = finished_depth.load(std::memory_order_relaxed);
  while (n > deepest && !finished_depth.compare_exchange_weak(deepest, n)) {
  }
}

// A helper's iterative deepening: full-window principal-variation root
// loops, the best move of each iteration first in the next.
void helper_search(Helper* self, int m, int depth_limit) {
  for (int n = next_iteration(self, 0); n <= depth_limit; n = next_iteration(self, n)) {
    if (stop_flag.load(std::memory_order_relaxed)) return;
    self->iteration.store(n, std::memory_order_relaxed);
    own_iteration = n;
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
      if (stop_search) break;
      first = false;
      if (v > alpha) {
        alpha = v;
        update_pv(i);
        promote_to_front(i);
      }
    }
    if (!stop_search) {
      publish_line(self, n, alpha);
      continue;
    }
    // Another thread finished this iteration: what this one stored stays in
    // the table, and it goes on deeper.
    if (!overtaken) return;
    overtaken = false;
    stop_search = 0;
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
    overtaken = false;
    clear_statistics();
    clear_move_memories();
    hash_move = ShortMove{0, 0, 0, 0, 0};
    net_begin_search(search_steps.net_eval);
    note_root_eval();
    helper_search(self, m, depth_limit);
    net_end_search();
    self->iteration.store(0, std::memory_order_relaxed);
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
  for (auto& h : helpers) {
    h->nodes.store(0, std::memory_order_relaxed);
    std::lock_guard<std::mutex> line_guard(h->line_lock);
    h->line.depth = 0;
  }
  main_nodes.store(0, std::memory_order_relaxed);
  main_iteration.store(1, std::memory_order_relaxed);
  finished_depth.store(0, std::memory_order_relaxed);
  helpers_started = true;
  stop_flag.store(0);
  running = static_cast<int>(helpers.size());
  generation++;
  wake.notify_all();
}

void stop_helpers() { stop_flag.store(1); }

void settle_search() {
  stop_helpers();
  helpers_started = false;
  if (helpers.empty()) return;
  std::unique_lock<std::mutex> guard(lock);
  idle.wait(guard, [] { return running == 0; });
}

void publish_main_nodes() { main_nodes.store(nodes, std::memory_order_relaxed); }

int helper_poll() {
  own_nodes->store(nodes, std::memory_order_relaxed);
  if (stop_flag.load(std::memory_order_relaxed)) return 1;
  const int main_finished = main_iteration.load(std::memory_order_relaxed) - 1;
  if (own_iteration <= main_finished || own_iteration <= finished_depth.load(std::memory_order_relaxed)) {
    overtaken = true;
    return 1;
  }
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

int vote_line(const LineVote* lines, int count) {
  // Only the deepest lines and those one iteration short of them vote: an
  // older line knows less, and a helper that left its iterations for
  // deeper ones may hold one from long ago.
  int deepest = 0;
  for (int i = 0; i < count; i++)
    if (lines[i].depth > deepest) deepest = lines[i].depth;
  auto voting = [&](int i) { return lines[i].depth >= deepest - 1; };
  int best = 0;
  while (best < count - 1 && !voting(best)) best++;
  // A mate is proven, not guessed: the quickest one found is played.
  for (int i = 0; i < count; i++)
    if (lines[i].score > MATE_BOUND && lines[i].score > lines[best].score) best = i;
  if (lines[best].score > MATE_BOUND) return best;
  int lowest = lines[best].score;
  for (int i = 0; i < count; i++)
    if (voting(i) && lines[i].score < lowest) lowest = lines[i].score;
  auto same_move = [&](int a, int b) {
    return lines[a].from == lines[b].from && lines[a].to == lines[b].to && lines[a].promotion == lines[b].promotion;
  };
  auto votes = [&](int a) {
    int64_t sum = 0;
    for (int i = 0; i < count; i++)
      if (voting(i) && same_move(a, i)) sum += static_cast<int64_t>(lines[i].score - lowest + 20) * lines[i].depth;
    return sum;
  };
  int64_t best_votes = votes(best);
  for (int i = 0; i < count; i++) {
    if (!voting(i) || i == best) continue;
    if (same_move(i, best)) {
      if (lines[i].depth > lines[best].depth) best = i;
      continue;
    }
    const int64_t v = votes(i);
    if (v > best_votes) {
      best = i;
      best_votes = v;
    }
  }
  // The deepest line of the winning move.
  for (int i = 0; i < count; i++)
    if (same_move(i, best) && lines[i].depth > lines[best].depth) best = i;
  return best;
}

void note_main_iteration(int n) {
  if (helpers_started) main_iteration.store(n, std::memory_order_relaxed);
}

int helpers_finished_depth() { return helpers_started ? finished_depth.load(std::memory_order_relaxed) : 0; }

bool helpers_reached_limit() { return helpers_started && finished_depth.load(std::memory_order_relaxed) >= root_copy.depth_limit; }

bool voted_helper_line(int depth, int score, const Move& move, int min_depth, ThreadLine* out) {
  if (!helpers_started) return false;
  LineVote votes[MAX_THREADS];
  int owner[MAX_THREADS];  // [vote]: helper index + 1, 0 for the main thread
  votes[0] = LineVote{depth, score, move.from, move.to, move.promotion};
  owner[0] = 0;
  int count = 1;
  for (size_t k = 0; k < helpers.size(); k++) {
    std::lock_guard<std::mutex> guard(helpers[k]->line_lock);
    const ThreadLine& t = helpers[k]->line;
    if (t.depth == 0) continue;
    votes[count] = LineVote{t.depth, t.score, t.from, t.to, t.promotion};
    owner[count++] = static_cast<int>(k) + 1;
  }
  const int chosen = vote_line(votes, count);
  if (owner[chosen] == 0 || votes[chosen].depth < min_depth) return false;
  Helper& h = *helpers[static_cast<size_t>(owner[chosen] - 1)];
  std::lock_guard<std::mutex> guard(h.line_lock);
  // A line published after the vote is as good: take the one there now.
  *out = h.line;
  return true;
}

void clear_helper_caches() {
  std::lock_guard<std::mutex> guard(lock);
  for (auto& h : helpers) h->clear_cache = true;
}

}  // namespace zq
