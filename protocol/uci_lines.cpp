#include "protocol/uci_lines.h"

#include <cstdio>
#include <cstring>

#include "core/position.h"
#include "core/score.h"
#include "core/style.h"
#include "search/clock.h"
#include "search/line_completion.h"
#include "search/memory.h"
#include "search/threads.h"
#include "eval/win_chances.h"
#include "notation/move_text.h"
#include "protocol/uci.h"
#include "protocol/uci_options.h"

namespace zq {

// A UCI interface wants a line for every iteration, the short ones too.
const ThinkHooks uci_hooks = {uci_poll,          uci_best_line, uci_iteration_finished, nullptr, uci_final_report,
                              true,              uci_numbered_line};

namespace {

constexpr size_t PV_TEXT = 8 * (MAX_PLY + 2);  // " pv" and a key text per move of a line

int last_depth = 1;      // depth of the last "info" line
int last_score = 0;      // score of the last "info" line
bool line_shown = false;  // an "info" line has been printed for this "go"
char last_pv[PV_TEXT];   // the " pv ..." part of the search's own line (not completed) in the last "info" line
int root_material = 0;   // the material of the position searched, for "wdl"

// Text of a move key for "pv" and "ponder", a promotion with the letter of
// its kind.
const char* key_text(const ShortMove& m) {
  static const char letters[] = "  nbrq";  // by promotion kind
  static char text[8];
  std::snprintf(text, sizeof text, "%s", square_name(m.from));
  std::snprintf(text + 2, sizeof text - 2, "%s", square_name(m.to));
  if (m.promotion >= KNIGHT && m.promotion <= QUEEN) {
    text[4] = letters[m.promotion];
    text[5] = 0;
  }
  return text;
}

// The " pv ..." part of an "info" line for line (up to MAX_PLY + 1 moves
// and an end mark), or "" when it is empty.
void pv_text(const ShortMove* line, char* text, size_t size) {
  size_t n = 0;
  text[0] = 0;
  if (!line[0].from) return;
  n += std::snprintf(text + n, size - n, " pv");
  for (int k = 0; k <= MAX_PLY && line[k].from && n < size; k++)
    n += std::snprintf(text + n, size - n, " %s", key_text(line[k]));
}

// One "info" line with row 0 of pv_table, completed, as its line; multipv above 0
// numbers it among several lines.
void info_line(int depth, int score, int multipv = 0) {
  // The first line is the one bestmove plays: the last said of it is kept.
  const bool first = multipv <= 1;
  if (first) {
    line_shown = true;
    last_depth = depth;
    last_score = score;
  }
  const int64_t elapsed = now_ms() - search_start_ms;
  std::printf("info depth %d ", depth < 1 ? 1 : depth);
  if (multipv > 0) std::printf("multipv %d ", multipv);
  if (is_mate_score(score))
    std::printf("score mate %d", mate_in_moves(score));
  else
    std::printf("score cp %d", normalize_score && play_style == Style::strong ? normalized_centipawns(score) : score);
  if (show_wdl) {
    const WinChances c = win_chances(score, root_material);
    std::printf(" wdl %d %d %d", c.win, c.draw, c.loss);
  }
  const unsigned long long ms = elapsed > 0 ? static_cast<unsigned long long>(elapsed) : 0;
  const unsigned long long all = total_nodes();
  std::printf(" time %llu nodes %llu nps %llu", ms, all, all * 1000ULL / (ms > 0 ? ms : 1));
  ShortMove line[COMPLETED_LINE_MOVES + 1];
  complete_line(pv_table[0], line);
  char pv[PV_TEXT];
  pv_text(line, pv, sizeof pv);
  if (first) pv_text(pv_table[0], last_pv, sizeof last_pv);
  std::printf("%s\n", pv);
  std::fflush(stdout);
}

}  // namespace

void uci_lines_start() {
  last_depth = 1;
  last_score = 0;
  line_shown = false;
  root_material = board_material();
}

void uci_best_line(int depth, int score) {
  if (!stop_search) info_line(depth, score);
}

void uci_numbered_line(int depth, int k, int score) {
  if (!stop_search) info_line(depth, score, k);
}

void uci_iteration_finished(int depth, int score) {
  if (!line_shown || depth != last_depth || score != last_score) info_line(depth, score);
}

void uci_final_report(const ThinkResult& result) {
  if (result.outcome != THINK_RECORD_FULL || search_limits.ponder || search_limits.analyse) return;
  std::printf("info string game record full: the engine cannot move\n");
  std::fflush(stdout);
}

void uci_unsearched_move(const ThinkResult& result) {
  if (result.from_book_file) {
    std::printf("info string book move %s\n", coordinate_text(result.slot));
    last_score = 0;
  }
  if (result.from_tablebase) last_score = result.score;
}

void uci_bestmove(const ThinkResult& result) {
  // A search stopped before its first line, or whose line changed since
  // (stopped in a re-search), still tells the GUI what it plays.
  char pv[PV_TEXT];
  pv_text(pv_table[0], pv, sizeof pv);
  if (!line_shown || std::strcmp(pv, last_pv) != 0) info_line(last_depth, last_score);
  ply = 0;
  std::printf("bestmove %s", coordinate_text(result.slot));
  if (result.ponder.from) std::printf(" ponder %s", key_text(result.ponder));
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace zq
