// Ordering scores given when a move is appended: the pickers never sort, they
// take the greatest remaining score, so these numbers fix the search order.
#include "moves/ordering.h"

#include "core/piece_code.h"
#include "core/position.h"
#include "core/ray_sets.h"
#include "moves/move_memories.h"

namespace zq {

namespace {

// Whether a man of colour c (+1/-1) of one of the kinds in the mask guards t.
// Mask bits: 1 pawn, 2 knight, 4 bishop, 8 rook.
bool guarded(int t, int c, int mask) {
  if (mask & 1) {
    if (board[t - c * 9] == c * PAWN || board[t - c * 11] == c * PAWN) return true;
  }
  if (mask & 2) {
    for (int d : knight_jumps)
      if (board[t + d] == c * KNIGHT) return true;
  }
  if (mask & 4) {
    for (int i = 0; i < 4; i++)
      if (board[nearest_square(t, ray_dirs[i])] == c * BISHOP) return true;
  }
  if (mask & 8) {
    for (int i = 4; i < 8; i++)
      if (board[nearest_square(t, ray_dirs[i])] == c * ROOK) return true;
  }
  return false;
}

}  // namespace

int capture_score(const OrderingKeys& k, int from, int to) {
  const uint64_t move = move_pair(from, to);
  if (move == k.hash) return SCORE_HASH_MOVE;
  if (move == k.killer1) return SCORE_KILLER1;
  const int victim_code = board[to];
  const int v = kind_of(victim_code);
  const int a = kind_of(board[from]);
  int mvv = 16 * material_value[v] - material_value[a];
  if (k.captures) mvv += k.captures[board[from] + 6][square_bit(to)][v] / CAPTURE_HISTORY_DIVISOR;
  if (piece_value[v] > piece_value[a]) return SCORE_WINNING_CAPTURE + mvv;
  if (piece_value[v] == piece_value[a] || a == KING) return SCORE_EVEN_CAPTURE + mvv;
  // A cheaper victim: defended only by the kinds that make the trade bad.
  int mask = 0;
  if (a == KNIGHT || a == BISHOP) {
    if (v == PAWN) mask = 1;
  } else if (a == ROOK) {
    mask = v == PAWN ? 1 | 2 | 4 : 1;
  } else if (a == QUEEN) {
    mask = v == ROOK ? 1 | 2 | 4 : 1 | 2 | 4 | 8;
  }
  const int c = victim_code > 0 ? WHITE : BLACK;
  if (mask && guarded(to, c, mask)) return SCORE_DEFENDED_CAPTURE + mvv;
  return SCORE_EVEN_CAPTURE + mvv;
}

Move* add_promotion_moves(const OrderingKeys& k, Move* top, int from, int to) {
  static constexpr int kinds[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
  if (board[to] != EMPTY) {
    const int v = kind_of(board[to]);
    for (int kind : kinds) {
      Move& m = *top++;
      write_move(m, from, to, v, capture_score(k, from, to));
      m.promotion = kind;
      if (kind == QUEEN) m.score += 10000;
      if (kind == KNIGHT) m.score += 5000;
    }
  } else {
    const int base = quiet_score(k, from, to);
    for (int kind : kinds) {
      Move& m = *top++;
      write_move(m, from, to, 0, base);
      m.promotion = kind;
      if (kind == QUEEN && m.score < SCORE_QUEEN_PROMOTION) m.score = SCORE_QUEEN_PROMOTION;
      if (kind == KNIGHT && m.score < SCORE_KNIGHT_PROMOTION) m.score = SCORE_KNIGHT_PROMOTION;
    }
  }
  return top;
}

}  // namespace zq
