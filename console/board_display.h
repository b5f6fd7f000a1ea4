// The ASCII diagram of the board.
#pragma once

namespace zq {

// Prints the board, White at the bottom, Spanish piece letters, a black man
// marked by an asterisk, and the side to move. Only the console shows it.
void print_board();

}  // namespace zq
