/*
 * Prints to standard output what surrounds a search, in Spanish for the console and in protocol
 * words for CECP. Both final reports branch on the outcome of a finished think and also read
 * shared state: the side to move, the check test and the flags of the current limits. The chosen
 * move arrives as a slot, so they must run before it is made, while the root's move list still
 * stands.
 */
#include "protocol/search_report.h"

#include <cstdio>

#include "core/position.h"
#include "eval/evaluate.h"
#include "search/clock.h"
#include "search/pruning.h"
#include "search/statistics.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/tt.h"
#include "protocol/held_lines.h"
#include "protocol/thinking.h"

namespace zq {

namespace {

// Narrows a 64-bit counter to the int that %9d expects.
inline int as_int(uint64_t v) { return static_cast<int>(v); }

// Truncates: 37 of 150 gives 3700 / 150 = 24. A whole of 0 divides by 1 instead, so an unused
// counter pair prints 0%.
inline int percent(uint64_t part, uint64_t whole) {
  return static_cast<int>(part * 100 / (whole > 0 ? whole : 1));
}

void console_move_report(const ThinkResult& result) {
  // Whole seconds, cut down: 2900 ms counts as 2. Below one second this is 0, and the speed line
  // then divides by 1 and shows the plain node total.
  const long seconds = static_cast<long>((now_ms() - search_start_ms) / 1000);
  std::printf("\n\n  Mi jugada: ");
  print_move(result.slot);
  // The move is not made yet, so the side to move is the one giving mate.
  if (result.announcement == ANNOUNCE_CHECKMATE)
    std::printf(side == WHITE ? "  blancas ganan JAQUE MATE   " : "  negras ganan JAQUE MATE   ");
  else if (result.announcement == ANNOUNCE_MATE_IN)
    std::printf("  MATE en %d  ", result.mate_moves);
  std::printf("\n\n  Razoring   %9d    Nul_estatic %9d\n", as_int(stat_razoring), as_int(stat_static_null));
  // "En prueba" counts nothing this engine does: the report keeps its column.
  std::printf("  Futility   %9d    LMR         %9d   En prueba     %9d\n", as_int(stat_futility), as_int(stat_lmr), 0);
  std::printf("  Extensores %9d    Ex_jaque    %9d \n", as_int(stat_extensions), as_int(stat_check_ext));
  std::printf("  Hash_prob  %9d    Hash_exito  %9d   %2d%%\n", as_int(stat_hash_probes), as_int(stat_hash_hits),
              percent(stat_hash_hits, stat_hash_probes));
  std::printf("  Nulos_prob %9d    Nulos_exito %9d   %2d%%\n", as_int(stat_null_tries), as_int(stat_null_cutoffs),
              percent(stat_null_cutoffs, stat_null_tries));
  std::printf("  Eval_hash  %9d    Eval_lazy   %9d   Eval_completa %9d\n", as_int(stat_eval_hash),
              as_int(stat_eval_lazy), as_int(stat_eval_full));
  std::printf("\n  Crono = %ld seg, Pos/Seg = %d\n", seconds,
              static_cast<int>(total_nodes() / static_cast<uint64_t>(seconds > 0 ? seconds : 1)));
}

}  // namespace

void console_progress(int i) {
  std::printf(" Ply (%2d)  Analizando..(%d) ", current_iteration, i + 1);
  print_move(i);
  // The carriage return without a newline lets the next progress line overwrite this one.
  std::printf(" \r  ");
}

void console_final_report(const ThinkResult& result) {
  switch (result.outcome) {
    case THINK_MOVE:
      console_move_report(result);
      break;
    case THINK_NO_LEGAL_MOVE:
      std::printf(to_move_in_check() ? "\n MATE!!...\n" : "\n TABLAS AHOGADO!!...\n");
      std::fflush(stdout);
      break;
    case THINK_RECORD_FULL:
      if (search_limits.ponder || search_limits.analyse) break;
      std::printf("\nPartida demasiado larga: no juego mas jugadas\n");
      std::fflush(stdout);
      break;
  }
}

void cecp_final_report(const ThinkResult& result) {
  switch (result.outcome) {
    case THINK_MOVE:
      if (search_limits.ponder || search_limits.analyse || held_move_void) break;
      // A tablebase move was not searched: its one thinking line, the exact
      // score and the move, is all the GUI's engine window gets. A book
      // move says nothing.
      if (result.from_tablebase) print_thinking(result.depth, result.score);
      print_move(result.slot);
      break;
    // Here the side to move is the mated one, so WHITE gives 0-1. A stalemate is reported even
    // while pondering or analysing, a mate is not.
    case THINK_NO_LEGAL_MOVE:
      // A mate is claimed as a stalemate is, for the GUI to end the game.
      if (!to_move_in_check())
        std::printf("1/2-1/2 {Stalemate}\n");
      else if (!search_limits.ponder && !search_limits.analyse)
        std::printf(side == WHITE ? "0-1 {Black mates}\n" : "1-0 {White mates}\n");
      std::fflush(stdout);
      break;
    case THINK_RECORD_FULL:
      if (search_limits.ponder || search_limits.analyse) break;
      std::printf("tellusererror Game record full: the engine cannot move\n");
      std::fflush(stdout);
      break;
  }
}

}  // namespace zq
