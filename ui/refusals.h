// How the interface words what the position and move parsers refused, in
// the running interface's form.
#pragma once

#include "ui/move_text.h"

namespace zq {

// A FEN text refused: "tellusererror Illegal position" (UCI: as an "info
// string").
void say_illegal_position();
// A move text refused: the full record or, outside UCI, the king left in
// check (Spanish, as the console says it). An unreadable text says nothing.
void say_move_refusal(const MoveTextResult& result);

}  // namespace zq
