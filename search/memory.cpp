#include "search/memory.h"

#include "core/piece_code.h"
#include "core/position.h"
#include "core/score.h"
#include "moves/ordering.h"

namespace zq {

void update_pv(int index) {
  const Move& m = move_list[index];
  ShortMove* row = pv_table[ply];
  const int code = board[m.from];
  row[0].from = m.from;
  row[0].to = m.to;
  row[0].captured = static_cast<unsigned char>(m.captured);
  row[0].piece = static_cast<unsigned char>(kind_of(code));
  row[0].promotion = static_cast<unsigned char>(m.promotion);
  if (ply >= MAX_PLY) {
    // Row 64 is the last: there is no row below it to copy.
    return;
  }
  const ShortMove* child = pv_table[ply + 1];
  // Row p holds at most 65 - p entries, the end marker included.
  for (int k = 0; k + 1 <= MAX_PLY - ply; k++) {
    row[k + 1] = child[k];
    if (child[k].from == 0) return;
  }
  row[MAX_PLY - ply].from = 0;
}

void update_killers(int v, int from, int to, int captured, int promotion) {
  if (v > MATE_BOUND) {
    killer1[ply] = ShortMove{from, to, 0, 0, 0};
  } else if (captured == 0 && promotion < QUEEN && !(killer2[ply].from == from && killer2[ply].to == to)) {
    killer3[ply] = killer2[ply];
    killer2[ply] = ShortMove{from, to, 0, 0, 0};
  }
}

static_assert(HISTORY_FLOOR > SCORE_PICKED, "a move of the lowest history is still picked");

void lower_history(int from, int to, int malus) {
  int& h = history[history_row(side)][from][to];
  h = h - malus < HISTORY_FLOOR ? HISTORY_FLOOR : h - malus;
}

void add_history(int from, int to, int bonus) {
  int& h = history[history_row(side)][from][to];
  h += bonus;
  if (h > history_max) history_max = h;
}

}  // namespace zq
