/*
 * Turns search state into console text and zeroes the tallies behind it. The counters live with
 * the code that raises them; they are read here after a search and must be cleared before the
 * next, or the figures add up across moves. The final report also changes the board, since it
 * plays the chosen move.
 */
#include "search/report.h"

#include <cstdio>

#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/make_move.h"
#include "search/clock.h"
#include "search/pruning.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"
#include "ui/thinking.h"

namespace zq {

uint64_t stat_in_test = 0;

namespace {

inline int as_int(uint64_t v) { return static_cast<int>(v); }

// Truncates, so 1 of 3 gives 33; a zero whole divides by 1 instead.
inline int percent(uint64_t part, uint64_t whole) {
  return static_cast<int>(part * 100 / (whole > 0 ? whole : 1));
}

}  // namespace

// The closing \r lets the next progress line overwrite this one.
void print_progress(int i) {
  std::printf(" Ply (%2d)  Analizando..(%d) ", current_iteration, i + 1);
  print_move(i);
  std::printf(" \r  ");
}

// Relies on the caller having found no legal move: check alone then separates mate from stalemate.
void print_game_over() {
  if (uci_mode || bench_mode) return;
  if (to_move_in_check()) {
    if (!xboard_mode) std::printf("\n MATE!!...\n");
  } else {
    std::printf(xboard_mode ? "1/2-1/2 {Stalemate}\n" : "\n TABLAS AHOGADO!!...\n");
  }
  std::fflush(stdout);
}

void print_final_report(int alpha) {
  const long seconds = static_cast<long>((now_ms() - search_start_ms) / 1000);
  std::printf("\n\n  Mi jugada: ");
  print_move(0);
  // Never taken back here, so side below is the opponent: BLACK to move means White has mated.
  make_move(0);
  // Only a winning mate is announced; alpha 31994 prints 2.
  if (alpha > 31969) {
    if (MATE_SCORE - alpha <= 2)
      std::printf(side == BLACK ? "  blancas ganan JAQUE MATE   " : "  negras ganan JAQUE MATE   ");
    else
      std::printf("  MATE en %d  ", (31998 - alpha) / 2);
  }
  std::printf("\n\n  Razoring   %9d    Nul_estatic %9d\n", as_int(stat_razoring), as_int(stat_static_null));
  std::printf("  Futility   %9d    LMR         %9d   En prueba     %9d\n", as_int(stat_futility), as_int(stat_lmr),
              as_int(stat_in_test));
  std::printf("  Extensores %9d    Ex_jaque    %9d \n", as_int(stat_extensions), as_int(stat_check_ext));
  std::printf("  Hash_prob  %9d    Hash_exito  %9d   %2d%%\n", as_int(stat_hash_probes), as_int(stat_hash_hits),
              percent(stat_hash_hits, stat_hash_probes));
  std::printf("  Nulos_prob %9d    Nulos_exito %9d   %2d%%\n", as_int(stat_null_tries), as_int(stat_null_cutoffs),
              percent(stat_null_cutoffs, stat_null_tries));
  std::printf("  Eval_hash  %9d    Eval_lazy   %9d   Eval_completa %9d\n", as_int(stat_eval_hash),
              as_int(stat_eval_lazy), as_int(stat_eval_full));
  // Under one second, the speed shown is the plain node count.
  std::printf("\n  Crono = %ld seg, Pos/Seg = %d\n", seconds,
              static_cast<int>(nodes / static_cast<uint64_t>(seconds > 0 ? seconds : 1)));
}

// The pruning counters are per thread: only the calling thread's are cleared.
void clear_statistics() {
  nodes = 0;
  clear_search_counters();
  stat_in_test = 0;
  stat_hash_probes = stat_hash_hits = 0;
  stat_eval_hash = stat_eval_lazy = stat_eval_full = 0;
}

}  // namespace zq
