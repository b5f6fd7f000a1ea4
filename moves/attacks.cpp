#include "moves/attacks.h"

#include "core/init.h"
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
  int king_sq = C == WHITE ? white_king_sq : black_king_sq;
  return square_distance[king_sq][s] == 1 ? 1 : 0;
}

template int attacked_by<WHITE>(int);
template int attacked_by<BLACK>(int);

int is_attacked(int sq, int colour) {
  return colour == WHITE ? attacked_by<WHITE>(sq) : attacked_by<BLACK>(sq);
}

int is_attacked_by_white(int sq) { return attacked_by<WHITE>(sq); }

int move_was_legal() {
  // side is now the opponent of the mover; its men are the attackers.
  if (side == WHITE) {
    if (attacked_by<WHITE>(black_king_sq)) return 0;
  } else {
    if (attacked_by<BLACK>(white_king_sq)) return 0;
  }
  return square_distance[white_king_sq][black_king_sq] == 1 ? 0 : 1;
}

int side_in_check() {
  return side == WHITE ? is_attacked(white_king_sq, BLACK) : is_attacked_by_white(black_king_sq);
}

}  // namespace zq
