#include "search/tt.h"

#include <cstdlib>
#include <cstring>

#include "core/position.h"
#include "core/score.h"

namespace zq {

TTEntry* tt = nullptr;
uint64_t tt_entries = 0;
int tt_age = 0;
bool tt_dirty = false;
__thread uint64_t stat_hash_probes = 0;
__thread uint64_t stat_hash_hits = 0;

bool allocate_tt() {
  // The size stays as configured once set (the UCI "Hash" option, the fuzz
  // targets); the first start takes the default.
  if (tt_entries == 0) tt_entries = TT_DEFAULT_ENTRIES;
  tt = static_cast<TTEntry*>(std::calloc(tt_entries, sizeof(TTEntry)));
  tt_dirty = false;
  tt_age = 0;
  return tt != nullptr;
}

void clear_tt() {
  // A table that has not been written since it was zeroed is zero already:
  // the memset of 256 MiB is skipped then.
  if (tt && tt_dirty) std::memset(static_cast<void*>(tt), 0, tt_entries * sizeof(TTEntry));
  tt_dirty = false;
  tt_age = 0;
}

bool resize_tt(uint64_t entries) {
  TTEntry* fresh = static_cast<TTEntry*>(std::calloc(entries, sizeof(TTEntry)));
  if (!fresh) return false;
  std::free(tt);
  tt = fresh;
  tt_entries = entries;
  tt_dirty = false;
  tt_age = 0;
  return true;
}

void free_tt() {
  std::free(tt);
  tt = nullptr;
}

namespace {

// Relaxed atomic access to a field another thread may be writing.
template <typename T>
inline T load(const T& field) {
  return __atomic_load_n(&field, __ATOMIC_RELAXED);
}
template <typename T>
inline void store(T& field, T value) {
  __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

// The fields of one slot as read at once, valid only when their check holds.
struct Read {
  uint64_t key;
  int flag, depth, score, age, from, to;
};

// Reads the slot of the current position; false when it holds another
// position or a torn entry.
inline bool read_slot(const TTEntry& e, Read* r) {
  r->key = load(e.key);
  if (r->key != hash_key) return false;
  r->flag = load(e.flag);
  r->depth = load(e.depth);
  r->score = load(e.score);
  r->age = load(e.age);
  r->from = load(e.move.from);
  r->to = load(e.move.to);
  return load(e.check) == tt_check(r->key, r->flag, r->depth, r->score, r->age, r->from, r->to);
}

}  // namespace

uint32_t tt_check(uint64_t key, int flag, int depth, int score, int age, int from, int to) {
  const uint64_t a = (static_cast<uint64_t>(static_cast<uint32_t>(score)) << 32) | static_cast<uint32_t>(depth);
  const uint64_t b = (static_cast<uint64_t>(static_cast<uint32_t>(age)) << 32) |
                     static_cast<uint32_t>(flag | from << 8 | to << 16);
  uint64_t x = key ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(x ^ (x >> 32));
}

ShortMove tt_move() {
  Read r;
  if (!read_slot(tt[hash_key % tt_entries], &r)) return ShortMove{0, 0, 0, 0};
  return ShortMove{r.from, r.to, 0, 0};
}

int tt_probe(int depth, int* score, int beta, unsigned char* null_ok) {
  stat_hash_probes++;
  hash_move = ShortMove{0, 0, 0, 0};
  Read e;
  if (!read_slot(tt[hash_key % tt_entries], &e)) return TT_MISS;
  hash_move.from = e.from;
  hash_move.to = e.to;
  *score = e.score;
  // An upper bound below beta from a search nearly as deep says a null move
  // here would not reach beta either.
  if (e.depth >= depth - 4 * ONE_PLY && e.score < beta && e.flag == TT_UPPER) *null_ok = 0;
  if (e.depth < depth) return TT_MISS;
  stat_hash_hits++;
  // Mate scores are stored relative to their node; make them relative to the root.
  if (*score > MATE_BOUND)
    *score -= ply;
  else if (*score < -MATE_BOUND)
    *score += ply;
  return e.flag;
}

void tt_store(int depth, int score, int flag, int from, int to) {
  TTEntry& e = tt[hash_key % tt_entries];
  // A torn entry's age and depth are as good as any to decide on.
  if (load(e.age) == tt_age && load(e.depth) > depth) return;
  if (score > MATE_BOUND)
    score += ply;
  else if (score < -MATE_BOUND)
    score -= ply;
  store(e.key, hash_key);
  store(e.flag, flag);
  store(e.depth, depth);
  store(e.score, score);
  store(e.age, tt_age);
  store(e.move.from, from);
  store(e.move.to, to);
  store(e.check, tt_check(hash_key, flag, depth, score, tt_age, from, to));
  if (!load(tt_dirty)) store(tt_dirty, true);
}

}  // namespace zq
