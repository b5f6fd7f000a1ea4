// The evaluation cache: one flat array of final scores, one slot per
// position, addressed by hash_key modulo the entry count.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/score.h"

namespace zq {

struct EvalCacheEntry {
  uint64_t key;  // hash_key of the position
  int score;     // final score, side-to-move view
  int side;      // side to move when it was computed
};
static_assert(sizeof(EvalCacheEntry) == 16, "EvalCacheEntry is 16 bytes");

constexpr int EVAL_CACHE_EMPTY = -INFINITE_SCORE;  // a slot mark no score takes
constexpr uint64_t EVAL_CACHE_DEFAULT_ENTRIES = 1048576;

extern __thread EvalCacheEntry* eval_cache;   // the cache, eval_cache_entries slots, allocated by allocate_eval_cache; null: no cache
extern __thread uint64_t eval_cache_entries;  // number of slots
extern __thread bool eval_cache_dirty;        // false while every slot is known to be zero

// Allocates a zeroed cache of eval_cache_entries slots (the default count
// when none is set yet) and the pawn-structure table. Returns false when
// memory fails.
bool allocate_eval_cache();
// Zeroes the cache and the pawn-structure table, unless nothing was
// written since they were last zeroed.
void clear_eval_cache();
// Writes every page of a cache not yet written since its allocation
// (zeroes, as it holds), so that no search pays for the first touches.
void make_eval_cache_resident();
// Releases the cache and the pawn-structure table.
void free_eval_cache();

// Slot of the current position, or null without a cache.
inline EvalCacheEntry* eval_cache_slot() {
  if (!eval_cache || eval_cache_entries == 0) return nullptr;
  // A power-of-two count (the default) takes the low bits: the same slot as
  // the remainder, without a division.
  const uint64_t n = eval_cache_entries;
  return &eval_cache[(n & (n - 1)) == 0 ? hash_key & (n - 1) : hash_key % n];
}

// Asks the memory for the slot of the current position ahead of its probe.
inline void eval_cache_prefetch() {
  if (eval_cache) __builtin_prefetch(eval_cache_slot());
}

// The cached score of the position, or EVAL_CACHE_EMPTY.
inline int probe_eval_cache() {
  const EvalCacheEntry* e = eval_cache_slot();
  if (e && e->key == hash_key && e->side == side && e->score != EVAL_CACHE_EMPTY) return e->score;
  return EVAL_CACHE_EMPTY;
}

}  // namespace zq
