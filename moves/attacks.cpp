#include "moves/attacks.h"

#ifdef ZQ_CHECKS
#include <cstdio>
#include <cstdlib>
#endif

#include "core/colour_state.h"
#include "core/init.h"
#include "core/piece_code.h"
#include "core/position.h"
#include "moves/ray_sets.h"

namespace zq {

// The rays are walked on the board, and only those that hold a slider of
// the right kind: the sets say where the men are, the board what blocks.
template <int C>
int attacked_by(int s) {
  constexpr int pawn = C * PAWN;
  const uint64_t* them = men_of<C>();
  const int b = square_bit(s);
  const uint64_t diagonal = them[BISHOP] | them[QUEEN];
  if (diagonal & ray_sets.diagonal[b]) {
    for (int i = 0; i < 4; i++) {
      if (!(diagonal & ray_sets.ray[i][b])) continue;
      const int d = ray_dirs[i];
      int t = s + d;
      while (board[t] == EMPTY) t += d;
      if (board[t] == C * BISHOP || board[t] == C * QUEEN) return 1;
    }
  }
  const uint64_t straight = them[ROOK] | them[QUEEN];
  if (straight & ray_sets.straight[b]) {
    for (int i = 4; i < 8; i++) {
      if (!(straight & ray_sets.ray[i][b])) continue;
      const int d = ray_dirs[i];
      int t = s + d;
      while (board[t] == EMPTY) t += d;
      if (board[t] == C * ROOK || board[t] == C * QUEEN) return 1;
    }
  }
  if (them[KNIGHT] & ray_sets.knight[b]) return 1;
  // A pawn attacks forward: White's from below, Black's from above.
  if (board[s - C * 9] == pawn || board[s - C * 11] == pawn) return 1;
  return square_distance[king_sq<C>()][s] == 1 ? 1 : 0;
}

template int attacked_by<WHITE>(int);
template int attacked_by<BLACK>(int);

int is_attacked(int sq, int colour) {
  return colour == WHITE ? attacked_by<WHITE>(sq) : attacked_by<BLACK>(sq);
}

int is_attacked_by_white(int sq) { return attacked_by<WHITE>(sq); }

__thread uint64_t generated_key[MAX_PLY + 1];
__thread int generated_in_check[MAX_PLY + 1];

namespace {

inline int sign(int v) { return (v > 0) - (v < 0); }

// line_step[a][b]: the step from a towards b when the two squares share a
// rank, file or diagonal, else 0; built once, read at every legality test.
struct LineSteps {
  signed char step[120][120];
  LineSteps() {
    for (int a = 0; a < 120; a++) {
      for (int b = 0; b < 120; b++) {
        const int df = b % 10 - a % 10, dr = b / 10 - a / 10;
        int d = 0;
        if (a == b) d = 0;
        else if (dr == 0) d = sign(df);
        else if (df == 0) d = 10 * sign(dr);
        else if (df == dr || df == -dr) d = 10 * sign(dr) + sign(df);
        step[a][b] = static_cast<signed char>(d);
      }
    }
  }
};
const LineSteps line_steps;

inline int line_direction(int a, int b) { return line_steps.step[a][b]; }

// The man of colour C first met from sq along d.
template <int C>
inline bool slider_behind(int sq, int d) {
  int s = sq + d;
  while (board[s] == EMPTY) s += d;
  const int diagonal = d == 9 || d == -9 || d == 11 || d == -11;
  return board[s] == C * QUEEN || board[s] == C * (diagonal ? BISHOP : ROOK);
}

// A move by a man other than the king, from a position without check,
// exposes its king only along the line from the king through the square it
// left; the square it took can only block, a capture only removes an enemy.
template <int C>
int quick_legality(const UndoRec& r) {
  const int king = king_sq<-C>();
  const int d = line_direction(king, r.from);
  if (d == 0) return 1;
  return slider_behind<C>(king, d) ? 0 : 1;
}

// The check of move_gives_check, C the colour that moved.
template <int C>
int gives_check(const UndoRec& r) {
  const int king = king_sq<-C>();
  // Castling moves a rook too, en passant empties a second square.
  if (r.castling != CASTLE_NONE || r.ep_capture != 0) return attacked_by<C>(king);
  const int kind = board[r.to] * C;
  if (kind == PAWN) {
    if (king == r.to + C * 9 || king == r.to + C * 11) return 1;
  } else if (kind == KNIGHT) {
    if (ray_sets.knight[square_bit(r.to)] & square_set(king)) return 1;
  } else if (kind != KING) {
    const int d = line_direction(r.to, king);
    const bool diagonal = d == 9 || d == -9 || d == 11 || d == -11;
    if (d != 0 && (kind == QUEEN || (kind == BISHOP) == diagonal)) {
      int s = r.to + d;
      while (board[s] == EMPTY) s += d;
      if (s == king) return 1;
    }
  }
  const int d = line_direction(king, r.from);
  return d != 0 && slider_behind<C>(king, d) ? 1 : 0;
}

}  // namespace

int move_gives_check() {
  const UndoRec& r = undo_stack[game_ply - 1];
  const int check = side == WHITE ? gives_check<BLACK>(r) : gives_check<WHITE>(r);
#ifdef ZQ_CHECKS
  if (check != to_move_in_check()) {
    std::fprintf(stderr, "move_gives_check: %d, the attack test says %d\n", check, to_move_in_check());
    std::abort();
  }
#endif
  return check;
}

int move_was_legal() {
  const int parent = ply - 1;
  if (parent >= 0 && parent <= MAX_PLY && game_ply > 0) {
    const UndoRec& r = undo_stack[game_ply - 1];
    const int moved = kind_of(board[r.to]);
    // Valid only for the position the flags were computed for: any other
    // move (the quiescence generator's, a take-back) takes the full test.
    if (generated_key[parent] == r.hash && !generated_in_check[parent] && moved != KING && r.ep_capture == 0)
      return side == WHITE ? quick_legality<WHITE>(r) : quick_legality<BLACK>(r);
  }
  // side is now the opponent of the mover; its men are the attackers.
  if (side == WHITE) {
    if (attacked_by<WHITE>(black_king_sq)) return 0;
  } else {
    if (attacked_by<BLACK>(white_king_sq)) return 0;
  }
  return square_distance[white_king_sq][black_king_sq] == 1 ? 0 : 1;
}

int to_move_in_check() {
  return side == WHITE ? is_attacked(white_king_sq, BLACK) : is_attacked_by_white(black_king_sq);
}

}  // namespace zq
