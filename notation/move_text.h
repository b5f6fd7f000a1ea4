// Coordinate move text (e2e4, e7e8q; Spanish promotion letters too).
#pragma once

namespace zq {

enum MoveTextStatus {
  MOVE_MADE,           // the move was legal and is made
  MOVE_NOT_A_MOVE,     // no move of the side to move has this text
  MOVE_RECORD_FULL,    // the game record has no room for another move
  MOVE_KING_IN_CHECK,  // the move would leave the mover's king attacked
};

// What parse_move did; true when the move was made.
struct MoveTextResult {
  MoveTextStatus status;
  int mover;        // MOVE_KING_IN_CHECK: colour of the side that tried the move
  int king_square;  // MOVE_KING_IN_CHECK: where that king would stand attacked
  explicit operator bool() const { return status == MOVE_MADE; }
};

// Upper-cases text in place; when it names a legal move of the side to move,
// makes it; otherwise leaves the position as it was. Prints nothing: the
// caller words a refusal (protocol/refusals.h).
MoveTextResult parse_move(char* text);

// Text of move_list[index] in coordinate notation (e7e8q).
const char* coordinate_text(int index);

// 1 when the game record has no room for another move.
int record_full();

}  // namespace zq
