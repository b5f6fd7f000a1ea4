// The search of the replies to one root move, at ply 1: a plain
// principal-variation node without forward pruning.
#pragma once

namespace zq {

// Replies to the root move just made, window (alpha1, beta1), depth d in
// half plies; the score is from the replying side. A stop returns at once
// with a meaningless value (the driver's forms A and B).
int reply_search(int alpha1, int beta1, int d);
// The re-search after a fail high (form C): window (-32000, beta1); a stop
// returns beta1, so the move that failed high is kept.
int search_reply(int beta1, int d);

}  // namespace zq
