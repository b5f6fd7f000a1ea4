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
uint64_t stat_hash_probes = 0;
uint64_t stat_hash_hits = 0;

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
  tt_age = 0;
  return true;
}

void free_tt() {
  unmap_table();
  tt = nullptr;
}

int tt_probe(int depth, int* score, int beta, unsigned char* null_ok) {
  stat_hash_probes++;
  hash_move = ShortMove{0, 0, 0, 0};
  const TTEntry& e = tt[tt_slot(hash_key)];
  if (e.key != hash_key) return TT_MISS;
  hash_move.from = e.move.from;
  hash_move.to = e.move.to;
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
  if (e.age == tt_age && e.depth > depth) return;
  if (score > MATE_BOUND)
    score += ply;
  else if (score < -MATE_BOUND)
    score -= ply;
  e.key = hash_key;
  e.flag = flag;
  e.depth = depth;
  e.score = score;
  e.age = tt_age;
  e.move = ShortMove{from, to, 0, 0};
  tt_dirty = true;
}

}  // namespace zq
