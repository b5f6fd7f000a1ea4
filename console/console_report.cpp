/*
 * Prints what the Spanish console shows of a search: a passing line for the move being analysed, a
 * line with depth, score and best line, and a closing report with the chosen move and the
 * counters. The search's shared state is read directly, from move_list and pv_table to the stat_
 * counters and search_start_ms. A move's letter comes from the man on its from square, so its text
 * has to be printed before the move is played.
 */
#include "console/console_report.h"

#include <cstdio>

#include "core/piece_code.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "search/clock.h"
#include "search/line_completion.h"
#include "search/memory.h"
#include "search/pruning.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "search/tt.h"
#include "protocol/input.h"
#include "protocol/thinking.h"

namespace zq {

// The entries go by position and must keep the order of the members of ThinkHooks.
const ThinkHooks console_hooks = {console_poll,         console_thinking, nullptr, console_progress,
                                  console_final_report, false,            nullptr};

namespace {

constexpr char console_letters[] = " PCATDR";  // by kind: Spanish piece letters
constexpr int PV_MOVES = 8;

inline int as_int(uint64_t v) { return static_cast<int>(v); }

// Rounds down: 45 of 60 gives 4500 / 60 = 75. A whole of 0 is divided as 1, so 0 of 0 gives 0.
inline int percent(uint64_t part, uint64_t whole) {
  return static_cast<int>(part * 100 / (whole > 0 ? whole : 1));
}

void console_move_report(const ThinkResult& result) {
  const long seconds = static_cast<long>((now_ms() - search_start_ms) / 1000);
  std::printf("\n\n  Mi jugada: ");
  console_move_text(result.slot);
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
  // A search under one second counts as one, so the division holds and the rate equals the node
  // count.
  std::printf("\n  Crono = %ld seg, Pos/Seg = %d\n", seconds,
              static_cast<int>(total_nodes() / static_cast<uint64_t>(seconds > 0 ? seconds : 1)));
}

}  // namespace

// Past the deadline the && leaves the input unasked and the answer is 0.
int console_poll(bool before_deadline) { return before_deadline && input_key_pressed() ? 1 : 0; }

void console_move_text(int index) {
  const Move& m = move_list[index];
  // In Chess960 the king may castle by one square or none, so its squares would not tell a
  // castling from a plain move.
  if (m.castling != CASTLE_NONE && chess960) {
    std::printf("%s", m.castling == CASTLE_KING_SIDE ? "O-O" : "O-O-O");
    return;
  }
  std::printf("%c%s%c%s", piece_letter(console_letters, kind_of(board[m.from])), square_name(m.from),
              m.captured ? 'x' : '-', square_name(m.to));
  if (m.promotion) std::printf("%c", piece_letter(console_letters, m.promotion));
}

void console_thinking(int depth, int score) {
  // A stopped search shows no score or line; the newline only steps off the progress line.
  if (stop_search) {
    std::printf("\n");
    return;
  }
  const int64_t elapsed = now_ms() - search_start_ms;
  // Row 0 of pv_table as the search left it, carried on by the table.
  ShortMove line[COMPLETED_LINE_MOVES + 1];
  complete_line(pv_table[0], line);
  int minutes = 0;
  int seconds = static_cast<int>(elapsed / 1000);
  // 125000 ms gives 2 minutes and 125 - 60 * 2 = 5 seconds.
  if (elapsed > 60999) {
    minutes = static_cast<int>(elapsed / 60000);
    seconds = static_cast<int>(elapsed / 1000) - 60 * minutes;
  }
  int64_t whole_seconds = elapsed / 1000;
  if (whole_seconds < 1) whole_seconds = 1;
  std::printf("                                                    \r");
  // A score of 135 prints as 1.35.
  std::printf("%2d)  %2d:%2d  %5.2f %7d n/s  ", depth, minutes, seconds, static_cast<double>(score * 0.01f),
              static_cast<int>(total_nodes() / static_cast<uint64_t>(whole_seconds)));
  if (san_thinking) {
    print_san_line(line, PV_MOVES, SAN_SPANISH);
  } else {
    // A from square of 0 ends the line before PV_MOVES is reached.
    for (int k = 0; k < PV_MOVES && line[k].from != 0; k++) {
      const ShortMove& m = line[k];
      std::printf(m.captured ? "%sx%s " : "%s-%s ", square_name(m.from), square_name(m.to));
    }
  }
  std::printf("\n");
}

// The closing carriage return lets the next line overwrite this one.
void console_progress(int i) {
  std::printf(" Ply (%2d)  Analizando..(%d) ", current_iteration, i + 1);
  console_move_text(i);
  std::printf(" \r  ");
}
void console_final_report(const ThinkResult& result) {
  switch (result.outcome) {
    case THINK_MOVE:
      console_move_report(result);
      break;
    case THINK_NO_LEGAL_MOVE:
      // Without a legal move, check means mate and no check means stalemate.
      std::printf(to_move_in_check() ? "\n MATE!!...\n" : "\n TABLAS AHOGADO!!...\n");
      std::fflush(stdout);
      break;
    case THINK_RECORD_FULL:
      // No move is awaited from the engine while it ponders or analyses, so the full record goes
      // unreported.
      if (search_limits.ponder || search_limits.analyse) break;
      std::printf("\nPartida demasiado larga: no juego mas jugadas\n");
      std::fflush(stdout);
      break;
  }
}

}  // namespace zq
