// Ordering scores given when a move is appended: the pickers never sort, they
// take the greatest remaining score, so these numbers fix the search order.
#include "moves/ordering.h"

#include "core/piece_code.h"
#include "core/position.h"
#include "moves/move_memories.h"

namespace zq {

namespace {

inline bool same(const ShortMove& m, int from, int to) { return m.from == from && m.to == to; }

// From and to as one word, so that a move is matched with one comparison.
inline uint64_t pair_of(int from, int to) {
  return static_cast<uint64_t>(static_cast<uint32_t>(to)) << 32 | static_cast<uint32_t>(from);
}
inline uint64_t pair_of(const ShortMove& m) { return pair_of(m.from, m.to); }

inline Move& append(int from, int to, int captured, int score) {
  Move& m = move_list[move_top++];
  m.from = from;
  m.to = to;
  m.captured = captured;
  m.promotion = 0;
  m.castling = CASTLE_NONE;
  m.ep_capture = 0;
  m.score = score;
  return m;
}

int quiet_score(int from, int to) {
  const uint64_t move = pair_of(from, to);
  if (move == pair_of(hash_move)) return SCORE_HASH_MOVE;
  if (move == pair_of(killer1[ply])) return SCORE_KILLER1;
  if (move == pair_of(killer2[ply])) return SCORE_KILLER2;
  if (move == pair_of(killer3[ply])) return SCORE_KILLER3;
  return history[side + 1][from][to];
}

// First man met walking from t along d.
inline int first_on_ray(int t, int d) {
  int s = t + d;
  while (board[s] == EMPTY) s += d;
  return board[s];
}

// Whether a man of colour c (+1/-1) of one of the kinds in the mask guards t.
// Mask bits: 1 pawn, 2 knight, 4 bishop, 8 rook.
bool guarded(int t, int c, int mask) {
  if (mask & 1) {
    if (board[t - c * 9] == c * PAWN || board[t - c * 11] == c * PAWN) return true;
  }
  if (mask & 2) {
    static constexpr int jumps[8] = {8, -8, 12, -12, 19, -19, 21, -21};
    for (int d : jumps)
      if (board[t + d] == c * KNIGHT) return true;
  }
  if (mask & 4) {
    static constexpr int diagonals[4] = {9, -9, 11, -11};
    for (int d : diagonals)
      if (first_on_ray(t, d) == c * BISHOP) return true;
  }
  if (mask & 8) {
    static constexpr int lines[4] = {1, -1, 10, -10};
    for (int d : lines)
      if (first_on_ray(t, d) == c * ROOK) return true;
  }
  return false;
}

int capture_score(int from, int to) {
  if (same(hash_move, from, to)) return SCORE_HASH_MOVE;
  if (same(killer1[ply], from, to)) return SCORE_KILLER1;
  const int victim_code = board[to];
  const int v = kind_of(victim_code);
  const int a = kind_of(board[from]);
  const int mvv = 16 * material_value[v] - material_value[a];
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

}  // namespace

void add_quiet_move(int from, int to) { append(from, to, 0, quiet_score(from, to)); }

void add_capture_move(int from, int to) {
  const int v = kind_of(board[to]);
  append(from, to, v, capture_score(from, to));
}

void add_quiescence_capture(int from, int to) {
  const int v = kind_of(board[to]);
  const int a = kind_of(board[from]);
  int score;
  if (same(pv_table[0][ply], from, to))
    score = SCORE_PV_MOVE_QS;
  else
    score = 16 * piece_value[v] - piece_value[a];
  append(from, to, v, score);
}

void add_promotion_moves(int from, int to) {
  static constexpr int kinds[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
  if (board[to] != EMPTY) {
    for (int k : kinds) {
      add_capture_move(from, to);
      Move& m = move_list[move_top - 1];
      m.promotion = k;
      if (k == QUEEN) m.score += 10000;
      if (k == KNIGHT) m.score += 5000;
    }
  } else {
    const int base = quiet_score(from, to);
    for (int k : kinds) {
      Move& m = append(from, to, 0, base);
      m.promotion = k;
      if (k == QUEEN && m.score < SCORE_QUEEN_PROMOTION) m.score = SCORE_QUEEN_PROMOTION;
      if (k == KNIGHT && m.score < SCORE_KNIGHT_PROMOTION) m.score = SCORE_KNIGHT_PROMOTION;
    }
  }
}

}  // namespace zq
