// Questions and changes of the game record: the positions played before the
// current one (undo_stack up to game_ply).
#pragma once

namespace zq {

// 1 when the current position occurred before since the last capture or
// pawn move.
int is_repetition();

}  // namespace zq
