// The ASCII diagram of the board.
#pragma once

namespace zq {

// Prints the board, White at the bottom, Spanish piece letters, a black man
// marked by an asterisk; on the console also the side to move.
void print_board();

}  // namespace zq
