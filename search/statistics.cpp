/*
 * Restarts the search's counts before think_once starts helpers or iterations.
 */
#include "search/statistics.h"

#include "eval/evaluate.h"
#include "search/pruning.h"
#include "search/think.h"
#include "search/tt.h"

namespace zq {

void clear_statistics() {
  // Thread-local, so only the calling thread's count restarts.
  nodes = 0;
  clear_search_counters();
  stat_hash_probes = stat_hash_hits = 0;
  stat_eval_hash = stat_eval_lazy = stat_eval_full = 0;
}

}  // namespace zq
