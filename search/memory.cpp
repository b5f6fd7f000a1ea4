#include "search/memory.h"

#include <cstdlib>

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

namespace {

// Gravity: a bonus moves a value by less the nearer it already is to the
// bound on that side. A bonus within the bound keeps the value within it.
inline int drawn(int h, int bonus) {
  const int b = bonus > HISTORY_CAP ? HISTORY_CAP : bonus < -HISTORY_CAP ? -HISTORY_CAP : bonus;
  return h + b - h * std::abs(b) / HISTORY_CAP;
}

}  // namespace

void update_continuations(int from, int to, int bonus, int16_t (*row1)[64], int16_t (*row2)[64]) {
  const int code = board[from] + 6;
  const int t = square_bit(to);
  if (row1) row1[code][t] = static_cast<int16_t>(drawn(row1[code][t], bonus));
  if (row2) row2[code][t] = static_cast<int16_t>(drawn(row2[code][t], bonus));
}

void update_quiet_memories(int from, int to, int bonus, int16_t (*row1)[64], int16_t (*row2)[64]) {
  int& h = history[history_row(side)][from][to];
  h = drawn(h, bonus);
  if (h > history_max) history_max = h;
  update_continuations(from, to, bonus, row1, row2);
}

void update_capture_memory(int from, int to, int captured, int bonus) {
  int16_t& h = capture_history[board[from] + 6][square_bit(to)][captured];
  h = static_cast<int16_t>(drawn(h, bonus));
}

}  // namespace zq
