// The capture search below the last ply: the side to move may stand on the
// static evaluation or try captures and queen promotions, with its own
// generator (moves/quiescence_moves.h) and without the table, killers,
// extensions or checks.
#include "core/piece_code.h"
#include "core/position.h"
#include "eval/eval_cache.h"
#include "eval/net_score.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/make_move.h"
#include "moves/picker.h"
#include "moves/quiescence_moves.h"
#include "moves/see.h"
#include "search/memory.h"
#include "search/search.h"
#include "search/think.h"

namespace zq {

namespace {


// A dearer man taking a cheaper one loses material when an enemy pawn
// guards the square, and otherwise when the exchange says so.
inline bool losing_capture(const Move& m) {
  const int attacker = kind_of(board[m.from]);
  const int victim = kind_of(board[m.to]);
  if (piece_value[attacker] <= piece_value[victim]) return false;
  if (side == WHITE) {
    if (board[m.to + 9] == -PAWN || board[m.to + 11] == -PAWN) return true;
  } else {
    if (board[m.to - 9] == PAWN || board[m.to - 11] == PAWN) return true;
  }
  return see(m.from, m.to) < 0;
}

}  // namespace

int quiesce(int alpha, int beta, int qdepth) {
  nodes++;
  // Only the first quiescence node looks for repetitions: below it every
  // move is a capture, which cannot repeat a position.
  if (qdepth >= 0 && is_repetition()) return 0;
  if (ply > MAX_SEARCH_PLY) return static_score(alpha, beta);
  if (nodes % POLL_INTERVAL == 0 && poll_interrupt()) {
    stop_search = 1;
    return 0;
  }

  // Stand pat: the side to move need not capture.
  const int eval = static_score(alpha, beta);
  if (eval >= beta) return eval;
  if (eval > alpha) alpha = eval;
  int best = eval;

  clear_pv_row();
  if (out_of_room()) return best;
  move_top = move_start[ply];
  generate_quiescence_moves();
  move_start[ply + 1] = move_top;
  start_picking();

  // Delta pruning needs pieces and pawns on both sides: in thinner endings
  // a small capture can decide the game beyond its material value.
  const bool delta_ok = white_pieces > 0 && black_pieces > 0 && white_pawns > 0 && black_pawns > 0;

  for (;;) {
    const int index = pick_next();
    if (index < 0) return best;
    const Move& m = move_list[index];
    if (m.promotion == 0) {
      // Even winning the captured man outright would not lift the score to alpha.
      if (delta_ok && best + material_value[m.captured] + 100 <= alpha) continue;
      if (losing_capture(m)) continue;
    }
    make_move(index);
    eval_cache_prefetch();  // the child stands pat on its evaluation first
    if (!move_was_legal()) {
      unmake_move();
      continue;
    }
    const int v = -quiesce(-beta, -alpha, qdepth - 1);
    unmake_move();
    if (stop_search) return 0;
    if (v <= best) continue;
    if (v <= alpha) {
      best = v;
      continue;
    }
    if (v >= beta) return beta;
    update_pv(index);
    alpha = best = v;
  }
}

}  // namespace zq
