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

int tt_probe(int depth, int* score, int beta, unsigned char* null_ok) {
  stat_hash_probes++;
  hash_move = ShortMove{0, 0, 0, 0};
  const TTEntry& e = tt[hash_key % tt_entries];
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
  TTEntry& e = tt[hash_key % tt_entries];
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
