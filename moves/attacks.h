// Attack and check tests, read straight off the mailbox board.
#pragma once

namespace zq {

// 1 when a man of the colour attacks sq (+1 White, any other value Black).
int is_attacked(int sq, int colour);
// 1 when a white man attacks sq.
int is_attacked_by_white(int sq);
// Called right after make_move: 1 when the king of the side that just moved
// is not attacked and the kings are not adjacent.
int move_was_legal();
// 1 when the side to move is in check.
int side_in_check();

// Attack test by colour C, written once for both colours.
template <int C>
int attacked_by(int sq);

}  // namespace zq
