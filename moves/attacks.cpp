#include "moves/attacks.h"

#include "core/colour_state.h"
#include "core/init.h"
#include "core/piece_code.h"
#include "core/position.h"

namespace zq {

template <int C>
int attacked_by(int s) {
  constexpr int bishop = C * BISHOP, rook = C * ROOK, queen = C * QUEEN;
  constexpr int knight = C * KNIGHT, pawn = C * PAWN;
  static constexpr int diagonals[4] = {9, -9, 11, -11};
  static constexpr int lines[4] = {1, -1, 10, -10};
  static constexpr int jumps[8] = {8, -8, 12, -12, 19, -19, 21, -21};
  for (int d : diagonals) {
    int t = s + d;
    while (board[t] == EMPTY) t += d;
    if (board[t] == bishop || board[t] == queen) return 1;
  }
  for (int d : lines) {
    int t = s + d;
    while (board[t] == EMPTY) t += d;
    if (board[t] == rook || board[t] == queen) return 1;
  }
  for (int d : jumps)
    if (board[s + d] == knight) return 1;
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

}  // namespace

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
