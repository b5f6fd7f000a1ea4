// The static evaluation and its cache.
#pragma once

#include <cstdint>

namespace zq {

struct EvalCacheEntry {
  uint64_t key;  // hash_key of the position
  int score;     // final score, side-to-move view
  int side;      // side to move when it was computed
};
static_assert(sizeof(EvalCacheEntry) == 16, "EvalCacheEntry is 16 bytes");

constexpr int EVAL_CACHE_EMPTY = -32000;
constexpr uint64_t EVAL_CACHE_DEFAULT_ENTRIES = 1048576;

extern EvalCacheEntry* eval_cache;   // the cache, eval_cache_entries slots, allocated by init_engine
extern uint64_t eval_cache_entries;  // number of slots
extern bool eval_cache_dirty;        // false while every slot is known to be zero
extern uint64_t stat_eval_hash;      // "Eval_hash": answers from the cache
extern uint64_t stat_eval_lazy;      // "Eval_lazy": lazy exits
extern uint64_t stat_eval_full;      // "Eval_completa": full evaluations

// Static score of the current position for the side to move, centipawns.
// The window steers only the lazy exit.
int evaluate(int alpha, int beta);

// Builds the piece-square tables (white copies and black mirrors); called by
// init_engine.
void init_piece_square_tables();

}  // namespace zq
