/*
 * Prints the refusals of positions, moves and command-line arguments. The first two go to stdout
 * in wording chosen by the running protocol, argument faults to stderr.
 */
#include "ui/refusals.h"

#include <cstdio>

#include "core/position.h"
#include "ui/protocol.h"

namespace zq {

void say_illegal_position() {
  if (protocol == Protocol::UCI)
    std::printf("info string Illegal position\n");
  else
    std::printf("tellusererror Illegal position\n");
  std::fflush(stdout);
}

// Returns the exit status for a bad argument, so a caller can pass it straight on.
int refuse_argument(const char* argument, const char* needed) {
  std::fprintf(stderr, "zanquira: %s: %s is needed\n", argument, needed);
  std::fprintf(stderr, "Try \"zanquira --help\" for the usage.\n");
  return 2;
}

void say_move_refusal(const MoveTextResult& result) {
  switch (result.status) {
    case MOVE_MADE:
    case MOVE_NOT_A_MOVE:
      break;
    case MOVE_RECORD_FULL:
      // The record must keep room for the search line below the game.
      if (protocol == Protocol::UCI)
        std::printf("info string Game record full: no further moves accepted\n");
      else if (protocol == Protocol::CECP)
        std::printf("tellusererror Game record full: no further moves accepted\n");
      else
        std::printf("\nPartida demasiado larga: no se admiten mas jugadas\n");
      break;
    case MOVE_KING_IN_CHECK:
      // parse_move notes the king's square before taking the move back: a king stepping from e1
      // into check on e2 is reported on e2.
      if (protocol != Protocol::UCI)
        std::printf(result.mover == WHITE ? "\nRey blanco en %s en jaque\n" : "\nRey negro en %s en jaque\n",
                    square_name(result.king_square));
      break;
  }
}

}  // namespace zq
