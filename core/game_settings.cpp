// The settings of the game played through an interface.
#include "core/game_settings.h"

#include "core/position.h"

namespace zq {

int max_depth = DEEPEST_ITERATION;
int time_limit_ms = 20000;
int moves_to_go = 20;
int engine_side = BLACK;
int test_mode = 0;
int analyze_mode = 0;
int ponder_enabled = 0;
int force_mode = 0;
int pondering = 0;
int chess960_game = 0;

void reset_game_settings() {
  time_limit_ms = 20000;
  max_depth = DEEPEST_ITERATION;
  engine_side = BLACK;
  test_mode = 0;
  moves_to_go = 20;
  analyze_mode = 0;
  ponder_enabled = 0;
  force_mode = 0;
}

}  // namespace zq
