// The root: the search of the replies to one root move, at ply 1 (a plain
// principal-variation node without forward pruning), and what the root
// loops share (the main one, the line search of root_lines.h and the helper
// threads').
#pragma once

#include "moves/move_memories.h"

namespace zq {

// Replies to the root move just made, window (alpha1, beta1), depth d in
// half plies; the score is from the replying side. The root loops search
// every move with it, the first move's re-search after a fail low too; a
// stop returns at once with a meaningless value, which they drop.
int reply_search(int alpha1, int beta1, int d);
// The re-search of a root move that failed high: window (-32000, beta1); a
// stop returns beta1, so the move that failed high is kept.
int search_reply(int beta1, int d);

// Moves root slot i to the front, the slots before it moving up by one: the
// next iteration searches the best move first and the others in their order.
void promote_to_front(int i);
// Copies the root's best line (row 0 of pv_table) into line, up to and with
// its end mark (a move from square 0).
void save_root_line(ShortMove* line);
// Copies line, saved by save_root_line, back into row 0 of pv_table.
void load_root_line(const ShortMove* line);

}  // namespace zq
