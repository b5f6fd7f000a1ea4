#include "moves/move_memories.h"

#include <cstring>

#include "core/search_steps.h"

namespace zq {

__thread ShortMove hash_move;
__thread ShortMove pv_table[MAX_PLY + 1][MAX_PLY + 1];
__thread ShortMove killer1[MAX_PLY];
__thread ShortMove killer2[MAX_PLY];
__thread ShortMove killer3[MAX_PLY];
__thread ShortMove counter_move[13][100];
__thread int history[2][100][100];
__thread int history_max = 0;
__thread int16_t continuation_history[13][64][13][64];
const int16_t continuation_none[13][64] = {};
__thread int16_t capture_history[13][64][7];

void clear_move_memories() {
  std::memset(killer1, 0, sizeof killer1);
  std::memset(killer2, 0, sizeof killer2);
  std::memset(killer3, 0, sizeof killer3);
  std::memset(counter_move, 0, sizeof counter_move);
  std::memset(history, 0, sizeof history);
  history_max = 0;
  // Only a search that keeps them reads or writes these, and each clears
  // them once its steps are set: the others are spared the clearing.
  if (search_steps.continuation_history) std::memset(continuation_history, 0, sizeof continuation_history);
  if (search_steps.capture_history) std::memset(capture_history, 0, sizeof capture_history);
}

}  // namespace zq
