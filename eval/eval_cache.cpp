#include "eval/eval_cache.h"

#include <cstdlib>
#include <cstring>

#include "eval/pawn_table.h"

namespace zq {

__thread EvalCacheEntry* eval_cache = nullptr;
__thread uint64_t eval_cache_entries = 0;
__thread bool eval_cache_dirty = false;

namespace {

__thread bool eval_cache_resident = false;  // every page of the cache has been written since its allocation

}  // namespace

bool allocate_eval_cache() {
  // The size stays as configured once set (the fuzz targets); the first
  // start takes the default.
  if (eval_cache_entries == 0) eval_cache_entries = EVAL_CACHE_DEFAULT_ENTRIES;
  eval_cache = static_cast<EvalCacheEntry*>(std::calloc(eval_cache_entries, sizeof(EvalCacheEntry)));
  eval_cache_dirty = false;
  eval_cache_resident = false;
  const bool pawns_ok = allocate_pawn_table();
  return eval_cache != nullptr && pawns_ok;
}

void clear_eval_cache() {
  if (eval_cache && eval_cache_dirty)
    std::memset(static_cast<void*>(eval_cache), 0, eval_cache_entries * sizeof(EvalCacheEntry));
  eval_cache_dirty = false;
  clear_pawn_table();
}

void make_eval_cache_resident() {
  if (!eval_cache || eval_cache_resident) return;
  std::memset(static_cast<void*>(eval_cache), 0, eval_cache_entries * sizeof(EvalCacheEntry));
  eval_cache_resident = true;
}

void free_eval_cache() {
  std::free(eval_cache);
  eval_cache = nullptr;
  free_pawn_table();
}

}  // namespace zq
