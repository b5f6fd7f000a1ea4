#include "search/line_completion.h"

#include "core/piece_code.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/tt.h"

namespace zq {

namespace {

// Generates at the current ply and makes the move from from to to (of a
// promotion, the one to promotion) when it is among the moves and leaves
// the mover's king safe; records it in *out. False, with nothing made,
// otherwise.
bool make_checked(int from, int to, int promotion, ShortMove* out) {
  if (from == 0 || move_start[ply] > MOVE_LIST_SIZE) return false;
  generate_moves_unscored();
  const int index = find_move(from, to, promotion);
  if (index < 0) return false;
  const Move& m = move_list[index];
  ShortMove s{m.from, m.to, static_cast<unsigned char>(m.captured), static_cast<unsigned char>(kind_of(board[m.from])),
              static_cast<unsigned char>(m.promotion)};
  make_move(index);
  if (!move_was_legal()) {
    unmake_move();
    return false;
  }
  *out = s;
  return true;
}

}  // namespace

int complete_line(const ShortMove* line, ShortMove* out) {
  out[0].from = 0;
  // No line, no move of the root to complete it from.
  if (line[0].from == 0) return 0;
  const int root_ply = ply;
  // The root's own move list stays: the walk generates above it.
  ply = root_ply + 1;
  int made = 0;
  while (made < COMPLETED_LINE_MOVES && ply < MAX_PLY - 1 && line[made].from != 0) {
    const ShortMove& s = line[made];
    if (!make_checked(s.from, s.to, s.promotion ? s.promotion : QUEEN, &out[made])) break;
    made++;
  }
  // The table's moves from where the line ends, checked as a torn or
  // colliding entry could name any move; a repeated position ends the line,
  // which would loop from there.
  while (made < COMPLETED_LINE_MOVES && ply < MAX_PLY - 1) {
    if (made > 0 && (is_repetition() || fifty_clock > 99)) break;
    const ShortMove t = tt_move();
    if (!make_checked(t.from, t.to, QUEEN, &out[made])) break;
    made++;
  }
  out[made].from = 0;
  for (int k = 0; k < made; k++) unmake_move();
  ply = root_ply;
  return made;
}

}  // namespace zq
