// The move generator of the quiescence search.
#pragma once

namespace zq {

// Appends the quiescence moves of the side to move (captures and queen
// promotions, in visiting order) at move_top.
void generate_quiescence_moves();

}  // namespace zq
