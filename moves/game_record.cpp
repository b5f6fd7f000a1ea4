// The game record's repetition test.
#include "moves/game_record.h"

#include "core/position.h"

namespace zq {

int is_repetition() {
  const int first = game_ply - fifty_clock > 0 ? game_ply - fifty_clock : 0;
  for (int i = first; i < game_ply; i++)
    if (undo_stack[i].hash == hash_key) return 1;
  return 0;
}

}  // namespace zq
