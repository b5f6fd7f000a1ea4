// What a search obeys: its depth, its time, its nodes, whether it analyses
// or ponders, the root moves it may play, the lines it reports and the
// strength it plays at. The interface makes one value of it for every
// search and hands it to think.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "moves/move_memories.h"

namespace zq {

constexpr int MAX_ROOT_FILTER = 256;  // most root moves a filter names
constexpr int NO_TIME_LIMIT = 33554432;  // 0x2000000 ms: no budget, the search runs to its depth

struct SearchLimits {
  int depth = DEEPEST_ITERATION;      // iteration limit in plies; below 1 still searches one ply
  int time_limit_ms = NO_TIME_LIMIT;  // budget of the search; NO_TIME_LIMIT for none
  int moves_to_go = 20;               // moves to the next time control, this one included
  bool hard_deadline = false;         // the budget is a fixed move time: stop at the deadline, never lend more
  int hard_ms = 0;                    // strong style: the clock budget's hard limit; 0 for a move time or none
  uint64_t nodes = 0;                 // nodes over every thread at which the search stops; 0 for none
  bool analyse = false;               // an analysis: no book, no tablebase root move, no early stop
  bool ponder = false;                // on the opponent's time: no deadline until a ponder hit
  int ponder_hit_ms = NO_TIME_LIMIT;  // a ponder search's budget from its ponder hit on
  int lines = 1;                      // lines reported by each iteration; 1 is the normal search
  int strength_elo = 0;               // playing strength on the Elo scale; 0 for full strength
  bool two_move_book = false;         // a game played from its start: the two-move book may answer its first two plies
  int filter_count = 0;               // moves in filter; 0 searches every root move
  ShortMove filter[MAX_ROOT_FILTER];  // [i]: from, to and promotion of a root move the search may play
};

extern SearchLimits search_limits;  // of the running search (think's argument), else of the last one

}  // namespace zq
