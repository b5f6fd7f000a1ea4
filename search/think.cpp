// Placeholder driver until the search lands: plays the first legal move.
#include "search/think.h"

#include "core/board_display.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"

namespace zq {

int stop_search = 0;
uint64_t nodes = 0;
int64_t search_start_ms = 0;
int64_t deadline_ms = 0;
int current_iteration = 0;
int first_root_move = 0;
int unstable_best_move = 0;

void think() {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  for (int i = move_start[0]; i < move_start[1]; i++) {
    make_move(i);
    if (move_was_legal()) {
      if (!xboard_mode && !test_mode) print_board();
      return;
    }
    unmake_move();
  }
}

}  // namespace zq
