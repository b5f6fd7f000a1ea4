// Start-up and new game of the whole engine: the position and the settings
// (core), the evaluation cache (eval) and the transposition table (search).
// It lives at the level of the last table it renews.
#include <cstdio>
#include <cstdlib>

#include "search/start_up.h"

#include "core/fen.h"
#include "core/init.h"
#include "eval/eval_cache.h"
#include "moves/set_up.h"
#include "search/threads.h"
#include "search/tt.h"

namespace zq {

void init_engine() {
  settle_search();
  clear_helper_caches();
  init_game_state();
  const bool tt_ok = allocate_tt();
  const bool cache_ok = allocate_eval_cache();
  if (!tt_ok || !cache_ok) {
    std::printf("ERROR: Couldn't allocate memory for hash table.\n");
    std::fflush(stdout);
    std::exit(1);
  }
}

void new_game() {
  if (!tt || !eval_cache) {
    init_engine();
  } else {
    settle_search();
    clear_helper_caches();
    init_game_state();
    clear_hash_tables();
  }
  make_tables_resident();
}

void make_tables_resident() {
  settle_search();
  make_tt_resident();
  make_eval_cache_resident();
}

void free_tables() {
  settle_search();
  free_tt();
  free_eval_cache();
}

void clear_hash_tables() {
  settle_search();
  clear_tt();
  clear_eval_cache();
  clear_helper_caches();
}

int parse_fen(const char* text, bool keep_tables, FenCounters* counters) {
  const int accepted = set_up_fen(text, counters);
  if (accepted && !keep_tables) clear_hash_tables();
  return accepted;
}

}  // namespace zq
