#include "moves/perft.h"

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"

namespace zq {

uint64_t perft(int depth) {
  if (depth <= 0) return 1;
  // Each ply's moves stack above its parent's; the list has room for one
  // more position's moves beyond the nominal capacity, never for more.
  if (move_start[ply] > MOVE_LIST_SIZE) return 0;
  // The last ply is counted in bulk: its moves need a legality test, not a
  // position of their own.
  if (depth == 1) return count_legal_leaves();
  generate_moves_unscored();
  uint64_t total = 0;
  const int first = move_start[ply], last = move_start[ply + 1];
  for (int i = first; i < last; i++) {
    make_move(i);
    if (move_was_legal()) total += perft(depth - 1);
    unmake_move();
  }
  return total;
}

}  // namespace zq
