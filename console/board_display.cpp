/*
 * Draws the board array on standard output, rank 8 first, and ends with the side to move.
 */
#include "console/board_display.h"

#include <cstdio>

#include "core/position.h"

namespace zq {

void print_board() {
  static const char letters[] = " PCATDR";
  std::printf("\n   +---+---+---+---+---+---+---+---+\n");
  for (int rank = 8; rank >= 1; rank--) {
    std::printf(" %d ", rank);
    for (int file = 1; file <= 8; file++) {
      // Ranks lie ten apart and a1 is 21, so e4 is 10 * 5 + 5 = 55.
      int code = board[10 * (rank + 1) + file];
      int kind = code < 0 ? -code : code;
      if (kind > KING) kind = EMPTY;
      std::printf(code < 0 ? "|*%c " : "| %c ", letters[kind]);
    }
    std::printf("|\n   +---+---+---+---+---+---+---+---+\n");
  }
  std::printf("     a   b   c   d   e   f   g   h \n\n");
  std::printf(side == WHITE ? " BLANCAS JUEGAN \n" : " NEGRAS JUEGAN  \n");
}

}  // namespace zq
