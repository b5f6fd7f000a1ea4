// The lines the interfaces show, completed from the transposition table:
// the search's own line ends wherever a node below it was settled by the
// table or by a bound, often after its first move; the table's best moves
// of the positions it leads to carry it on. The search itself never reads
// the completed line.
#pragma once

#include "core/position.h"
#include "moves/move_memories.h"

namespace zq {

constexpr int COMPLETED_LINE_MOVES = MAX_PLY - 2;  // most moves of a completed line

// Writes into out (COMPLETED_LINE_MOVES + 1 entries) the moves of line, a
// line from the current position ended by a move from square 0, as far as
// they are legal in turn; then, where it ends, the table's move of each
// position reached, as long as the table knows one, it is legal there, the
// position reached before it is no repetition and no draw by the fifty-move
// rule, and the cap allows. Ends out with a move from square 0 and returns
// its length. Each move carries its piece, capture and promotion. The table
// is only read; the position and ply are left as they were, and the move
// lists of the plies above the current one are overwritten.
int complete_line(const ShortMove* line, ShortMove* out);

}  // namespace zq
