#include "search/tt.h"

#include <sys/mman.h>

#include <cstring>

#include "core/position.h"
#include "core/score.h"

namespace zq {

TTEntry* tt = nullptr;
uint64_t tt_entries = 0;
uint64_t tt_reciprocal[2] = {0, 0};
int tt_age = 0;
bool tt_dirty = false;
bool tt_resident = false;
__thread uint64_t stat_hash_probes = 0;
__thread uint64_t stat_hash_hits = 0;

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;

size_t mapped_bytes = 0;  // length of the mapping that holds tt, 0 when none
void* mapping = nullptr;  // start of that mapping

// The reciprocal of tt_entries for tt_slot.
void set_reciprocal() {
  __extension__ typedef unsigned __int128 u128;
  const u128 m = ~static_cast<u128>(0) / tt_entries + 1;
  tt_reciprocal[0] = static_cast<uint64_t>(m);
  tt_reciprocal[1] = static_cast<uint64_t>(m >> 64);
}

// A zeroed table of entries slots on its own mapping, aligned to a huge page
// and offered to the kernel for huge pages: the probes land all over the
// table, and huge pages spare most of their address-translation misses.
TTEntry* map_table(uint64_t entries, void** start, size_t* length) {
  const size_t bytes = entries * sizeof(TTEntry);
  const size_t len = bytes + HUGE_PAGE;
  void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(p) + HUGE_PAGE - 1) & ~(uintptr_t{HUGE_PAGE} - 1);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(aligned), (bytes + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1), MADV_HUGEPAGE);
#endif
  *start = p;
  *length = len;
  return reinterpret_cast<TTEntry*>(aligned);
}

void unmap_table() {
  if (mapping) munmap(mapping, mapped_bytes);
  mapping = nullptr;
  mapped_bytes = 0;
}

}  // namespace

bool allocate_tt() {
  // The size stays as configured once set (the UCI "Hash" option, the fuzz
  // targets); the first start takes the default.
  if (tt_entries == 0) tt_entries = TT_DEFAULT_ENTRIES;
  set_reciprocal();
  unmap_table();
  tt = map_table(tt_entries, &mapping, &mapped_bytes);
  tt_dirty = false;
  tt_resident = false;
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
  void* start = nullptr;
  size_t length = 0;
  TTEntry* fresh = map_table(entries, &start, &length);
  if (!fresh) return false;
  unmap_table();
  mapping = start;
  mapped_bytes = length;
  tt = fresh;
  tt_entries = entries;
  set_reciprocal();
  tt_dirty = false;
  tt_resident = false;
  tt_age = 0;
  return true;
}

void make_tt_resident() {
  if (!tt || tt_resident) return;
  std::memset(static_cast<void*>(tt), 0, tt_entries * sizeof(TTEntry));
  tt_resident = true;
}

void free_tt() {
  unmap_table();
  tt = nullptr;
  tt_resident = false;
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
  if (!read_slot(tt[tt_slot(hash_key)], &r)) return ShortMove{0, 0, 0, 0, 0};
  return ShortMove{r.from, r.to, 0, 0, 0};
}

bool tt_peek(int* flag, int* depth, int* score, ShortMove* move) {
  Read e;
  if (!read_slot(tt[tt_slot(hash_key)], &e)) return false;
  *flag = e.flag;
  *depth = e.depth;
  *score = e.score > MATE_BOUND ? e.score - ply : e.score < -MATE_BOUND ? e.score + ply : e.score;
  *move = ShortMove{e.from, e.to, 0, 0, 0};
  return true;
}

int tt_probe(int depth, int* score, int beta, unsigned char* null_ok) {
  stat_hash_probes++;
  hash_move = ShortMove{0, 0, 0, 0, 0};
  Read e;
  if (!read_slot(tt[tt_slot(hash_key)], &e)) return TT_MISS;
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
  TTEntry& e = tt[tt_slot(hash_key)];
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
