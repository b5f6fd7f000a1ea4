#include "moves/legality.h"

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "core/ray_sets.h"

namespace zq {

namespace {

// The men of colour C pinned to their king: each stands alone between the
// king and an enemy slider of its line, and may move only along that line.
template <int C>
void find_pins(LeafRules& r) {
  r.pins = 0;
  r.pinned = 0;
  const int b = square_bit(r.king);
  for (int i = 0; i < 8; i++) {
    const int d = ray_dirs[i];
    const int s = nearest_square(r.king, d);
    const int own = board[s] * C;
    if (own <= 0 || own > KING) continue;
    const int t = nearest_square(s, d);
    const int slider = i < 4 ? BISHOP : ROOK;
    if (board[t] == -C * QUEEN || board[t] == -C * slider) {
      r.pinned_sq[r.pins] = s;
      r.pin_line[r.pins] = ray_sets.ray[i][b];
      r.pinned |= square_set(s);
      r.pins++;
    }
  }
}

// Moves appended from move_start[ply] on, each tested by making it.
uint64_t count_by_making() {
  uint64_t legal = 0;
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++) {
    make_move(i);
    legal += move_was_legal();
    unmake_move();
  }
  return legal;
}

template <int C>
uint64_t count() {
  if (to_move_in_check()) {
    generate_moves_unscored();
    return count_by_making();
  }
  LeafRules rules;
  rules.king = C == WHITE ? white_king_sq : black_king_sq;
  find_pins<C>(rules);
  const uint64_t counted = count_leaf_moves(rules);
  return counted + count_by_making();
}

}  // namespace

uint64_t count_legal_leaves() {
  return side == WHITE ? count<WHITE>() : count<BLACK>();
}

int mark_illegal_root_moves(int m) {
  int legal = 0;
  for (int i = 0; i < m; i++) {
    make_move(i);
    if (move_was_legal())
      legal++;
    else
      move_list[i].score = SCORE_PICKED;
    unmake_move();
  }
  return legal;
}

}  // namespace zq
