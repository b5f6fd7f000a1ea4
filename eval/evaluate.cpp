// Placeholder evaluation: material only, until the full evaluation lands.
#include "eval/evaluate.h"

#include "core/position.h"

namespace zq {

EvalCacheEntry* eval_cache = nullptr;
uint64_t eval_cache_entries = 0;
bool eval_cache_dirty = false;
uint64_t stat_eval_hash = 0;
uint64_t stat_eval_lazy = 0;
uint64_t stat_eval_full = 0;

int evaluate(int, int) {
  int balance = white_material - black_material;
  return side == WHITE ? balance : -balance;
}

void init_piece_square_tables() {}

}  // namespace zq
