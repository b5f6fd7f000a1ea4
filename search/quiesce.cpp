// The capture search below the last ply: the side to move may stand on the
// static evaluation or try captures and queen promotions, with its own
// generator and without the table, killers, extensions or checks.
#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/ordering.h"
#include "moves/see.h"
#include "search/memory.h"
#include "search/search.h"
#include "search/think.h"

namespace zq {

namespace {

constexpr int QUEEN_PROMOTION_PUSH_BONUS = 1850000;
constexpr int QUEEN_PROMOTION_CAPTURE_BONUS = 15000;

constexpr int rook_dirs[4] = {1, -1, -10, 10};
constexpr int bishop_dirs[4] = {9, -9, -11, 11};
constexpr int queen_dirs[8] = {1, -1, 9, -9, -10, 10, -11, 11};
constexpr int knight_jumps[8] = {-21, -19, -12, -8, 8, 12, 19, 21};

// An enemy man of colour C's opponent, the king left out: in a legal
// position it is never capturable.
template <int C>
inline bool enemy(int code) {
  return C == WHITE ? (code < 0 && code != -KING) : (code > 0 && code != OFFBOARD && code != KING);
}

template <int C>
inline void capture(int from, int to) {
  if (enemy<C>(board[to])) add_quiescence_capture(from, to);
}

template <int C>
void slider_captures(int from, const int* dirs, int n) {
  for (int i = 0; i < n; i++) {
    int to = from + dirs[i];
    while (board[to] == EMPTY) to += dirs[i];
    capture<C>(from, to);
  }
}

template <int C>
void pawn_captures(int from) {
  const bool seventh = C == WHITE ? from >= 81 && from <= 88 : from >= 31 && from <= 38;
  if (seventh && board[from + C * 10] == EMPTY) {
    add_quiet_move(from, from + C * 10);
    Move& m = move_list[move_top - 1];
    m.promotion = QUEEN;
    m.score += QUEEN_PROMOTION_PUSH_BONUS;
  }
  const int targets[2] = {from + C * 11, from + C * 9};
  for (int to : targets) {
    if (!enemy<C>(board[to])) continue;
    if (seventh) {
      add_capture_move(from, to);
      Move& m = move_list[move_top - 1];
      m.promotion = QUEEN;
      m.score += QUEEN_PROMOTION_CAPTURE_BONUS;
    } else {
      add_quiescence_capture(from, to);
    }
  }
}

// Captures and queen promotions of colour C, visiting its men from its own
// back rank on and stopping after the last of them.
template <int C>
void generate_captures() {
  int left = C == WHITE ? white_pieces + white_pawns + 1 : black_pieces + black_pawns + 1;
  const int first = C == WHITE ? 21 : 98;
  const int last = C == WHITE ? 98 : 21;
  for (int sq = first; left > 0; sq += C) {
    const int code = board[sq] * C;
    if (code > 0 && code <= KING) {
      left--;
      switch (code) {
        case PAWN: pawn_captures<C>(sq); break;
        case KNIGHT:
          for (int d : knight_jumps) capture<C>(sq, sq + d);
          break;
        case BISHOP: slider_captures<C>(sq, bishop_dirs, 4); break;
        case ROOK: slider_captures<C>(sq, rook_dirs, 4); break;
        case QUEEN: slider_captures<C>(sq, queen_dirs, 8); break;
        case KING:
          for (int d : queen_dirs) capture<C>(sq, sq + d);
          break;
      }
    }
    if (sq == last) break;
  }
}

inline int kind_of(int code) { return code < 0 ? -code : code; }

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

void generate_quiescence_moves() {
  if (side == WHITE)
    generate_captures<WHITE>();
  else
    generate_captures<BLACK>();
}

int quiesce(int alpha, int beta, int qdepth) {
  nodes++;
  // Only the first quiescence node looks for repetitions: below it every
  // move is a capture, which cannot repeat a position.
  if (qdepth >= 0 && is_repetition()) return 0;
  if (ply > MAX_SEARCH_PLY) return evaluate(alpha, beta);
  if (nodes % POLL_INTERVAL == 0 && poll_interrupt()) {
    stop_search = 1;
    return 0;
  }

  // Stand pat: the side to move need not capture.
  const int eval = evaluate(alpha, beta);
  if (eval >= beta) return eval;
  if (eval > alpha) alpha = eval;
  int best = eval;

  clear_pv_row();
  if (out_of_room()) return best;
  move_top = move_start[ply];
  generate_quiescence_moves();
  move_start[ply + 1] = move_top;

  // Delta pruning needs pieces and pawns on both sides: in thinner endings
  // a small capture can decide the game beyond its material value.
  const bool delta_ok = white_pieces > 0 && black_pieces > 0 && white_pawns > 0 && black_pawns > 0;

  for (;;) {
    const int index = pick_move();
    if (index < 0) return best;
    const Move& m = move_list[index];
    if (m.promotion == 0) {
      // Even winning the captured man outright would not lift the score to alpha.
      if (delta_ok && best + material_value[m.captured] + 100 <= alpha) continue;
      if (losing_capture(m)) continue;
    }
    make_move(index);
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
