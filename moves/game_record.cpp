// The moves played on the game record and taken back, the side to move
// set by hand, and the repetition test.
#include "moves/game_record.h"

#include <cstring>

#include "core/init.h"
#include "core/position.h"
#include "moves/make_move.h"

namespace zq {

void play_on_record(int slot) {
  make_move(slot);
  ply = 0;
}

int take_back_moves(int count) {
  int taken = 0;
  for (; taken < count && game_ply > 0; taken++) unmake_move();
  ply = 0;
  return taken;
}

void forget_oldest_moves(int keep) {
  if (keep < 0 || game_ply <= keep) return;
  std::memmove(undo_stack, undo_stack + (game_ply - keep), sizeof(UndoRec) * static_cast<size_t>(keep));
  game_ply = keep;
}

void set_side_to_move(int colour) {
  if (side == colour) return;
  side = colour;
  ep_square = 0;
  compute_hash_key();
}

int is_repetition() {
  const int first = game_ply - fifty_clock > 0 ? game_ply - fifty_clock : 0;
  for (int i = first; i < game_ply; i++)
    if (undo_stack[i].hash == hash_key) return 1;
  return 0;
}

}  // namespace zq
