// The reply search under each root move. No null move, razoring, futility,
// ProbCut or table cut-off here: a wrong cut next to the root costs the
// whole move. Only checks are extended and late quiet replies reduced.
#include "search/root.h"

#include "core/position.h"
#include "core/search_steps.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/picker.h"
#include "search/memory.h"
#include "search/pruning.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"

namespace zq {

// Fail-soft principal-variation search: best starts at -INFINITE_SCORE, so the result may lie
// below alpha1. The first legal reply gets the full window; later ones must beat alpha1 in a
// one-point window before they earn it.
int reply_search(int alpha1, int beta1, int d) {
  if (stop_search) return 0;
  clear_pv_row();
  const int in_check1 = to_move_in_check();
  if (search_steps.improving_on_line) note_line_eval(in_check1);
  // Only for the hash move of the ordering: the driver wants real scores.
  int unused_score = 0;
  unsigned char unused_null_ok = 1;
  tt_probe(d, &unused_score, beta1, &unused_null_ok);

  int best = -INFINITE_SCORE;
  int best_from = 0, best_to = 0;
  int moves_counted = 0;
  int bound = TT_UPPER;
  // The table ends at row 31, so a depth of 40 plies reads row 31 too.
  const int row = d / ONE_PLY < LMR_ROWS ? d / ONE_PLY : LMR_ROWS - 1;
  const bool reductions_ok = d >= 6 && !in_check1;
  const int history_bonus = d / ONE_PLY;

  generate_moves();
  for (;;) {
    const int index = pick_move();
    if (index < 0) break;
    make_move(index);
    if (!move_was_legal()) {
      unmake_move();
      continue;
    }
    nodes++;
    // Counted only after the legality test, so it is the legal move number that indexes
    // lmr_reduction, and zero after the loop means mate or stalemate.
    moves_counted++;
    const Move& m = move_list[index];
    const int gives_check = to_move_in_check();
    // Every checking reply is searched a ply deeper, whatever it risks.
    const int new_depth = gives_check ? d : d - ONE_PLY;

    int v;
    if (moves_counted == 1) {
      v = -search(-beta1, -alpha1, new_depth, 1, gives_check);
    } else {
      if (reductions_ok && !gives_check && !m.castling && !m.promotion && moves_counted >= 4 &&
          current_move_score < history_max && !advanced_pawn_move(m.to)) {
        stat_lmr++;
        const int column = moves_counted < LMR_COLUMNS ? moves_counted : LMR_COLUMNS - 1;
        const int r = lmr_reduction[row][column];
        // A reduced search that stays at or below alpha1 settles the move; above it, the result
        // only earns the full-depth search below.
        v = -search(-alpha1 - 1, -alpha1, new_depth - r * ONE_PLY, 1, 0);
      } else {
        // Passes the test below, so an unreduced move goes straight to its full-depth search.
        v = alpha1 + 1;
      }
      if (v > alpha1 && !stop_search) {
        v = -search(-alpha1 - 1, -alpha1, new_depth, 1, gives_check);
        // At v >= beta1 the narrow search has already proved the cut-off; only a score strictly
        // inside the window needs its exact value.
        if (v > alpha1 && v < beta1 && !stop_search) v = -search(-beta1, -alpha1, new_depth, 1, gives_check);
      }
    }
    // Taken back before the stop test, so an interrupted search still leaves the board as it found
    // it.
    unmake_move();
    if (stop_search) return 0;

    if (v <= best) continue;
    // Recorded even when alpha1 is not beaten, so an upper-bound entry also stores a move.
    best_from = m.from;
    best_to = m.to;
    if (v <= alpha1) {
      best = v;
      continue;
    }
    add_history(m.from, m.to, history_bonus);
    if (v >= beta1) {
      update_killers(v, m.from, m.to, m.captured, m.promotion);
      tt_store(d, v, TT_LOWER, m.from, m.to);
      return v;
    }
    alpha1 = best = v;
    update_pv(index);
    bound = TT_EXACT;
  }

  if (moves_counted == 0) return in_check1 ? ply - MATE_SCORE : 0;
  tt_store(d, best, bound, best_from, best_to);
  return best;
}

int search_reply(int beta1, int d) {
  const int v = reply_search(-INFINITE_SCORE, beta1, d);
  return stop_search ? beta1 : v;
}

void promote_to_front(int i) {
  // Copied first because the shift overwrites slot i: with i = 2, A B C becomes C A B.
  const Move best = move_list[i];
  for (int k = i; k > 0; k--) move_list[k] = move_list[k - 1];
  move_list[0] = best;
}

void save_root_line(ShortMove* line) {
  for (int k = 0; k <= MAX_PLY; k++) {
    // Copied before the test so that the end mark goes along; line needs room for MAX_PLY + 1
    // moves.
    line[k] = pv_table[0][k];
    if (pv_table[0][k].from == 0) break;
  }
}

void load_root_line(const ShortMove* line) {
  for (int k = 0; k <= MAX_PLY; k++) {
    pv_table[0][k] = line[k];
    if (line[k].from == 0) break;
  }
}

}  // namespace zq
