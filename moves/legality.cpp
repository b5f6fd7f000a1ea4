#include "moves/legality.h"

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"

namespace zq {

namespace {

inline int sign(int v) { return (v > 0) - (v < 0); }

// step[a][b]: the step from a towards b when the squares share a rank, file
// or diagonal, else 0.
struct Steps {
  signed char step[120][120];
  Steps() {
    for (int a = 0; a < 120; a++)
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
};
const Steps steps;

// The men of colour C pinned to their king on king: each stands alone
// between the king and an enemy slider of its line, and may move only
// along that line. Returns how many, with their squares and lines.
template <int C>
int find_pins(int king, int* pinned_sq, int* pin_dir) {
  static constexpr int dirs[8] = {1, -1, 10, -10, 9, -9, 11, -11};
  int n = 0;
  for (int i = 0; i < 8; i++) {
    const int d = dirs[i];
    int s = king + d;
    while (board[s] == EMPTY) s += d;
    const int own = board[s] * C;
    if (own <= 0 || own > KING) continue;
    int t = s + d;
    while (board[t] == EMPTY) t += d;
    const int slider = i < 4 ? ROOK : BISHOP;
    if (board[t] == -C * QUEEN || board[t] == -C * slider) {
      pinned_sq[n] = s;
      pin_dir[n] = d;
      n++;
    }
  }
  return n;
}

// A king step is legal when its target is not attacked once the king has
// left its square (a slider's line through the old square stays open).
template <int C>
bool king_step_safe(int from, int to) {
  board[from] = EMPTY;
  const bool attacked = attacked_by<-C>(to);
  board[from] = C * KING;
  return !attacked;
}

template <int C>
uint64_t count() {
  const int king = C == WHITE ? white_king_sq : black_king_sq;
  const bool in_check = generated_in_check[ply] != 0;
  int pinned_sq[8], pin_dir[8];
  const int pins = in_check ? 0 : find_pins<C>(king, pinned_sq, pin_dir);
  uint64_t legal = 0;
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++) {
    const Move& m = move_list[i];
    if (in_check || m.castling || m.ep_capture) {
      make_move(i);
      legal += move_was_legal();
      unmake_move();
    } else if (m.from == king) {
      legal += king_step_safe<C>(m.from, m.to);
    } else {
      // A pinned man stays on its line (moving along it or taking the slider).
      int ok = 1;
      for (int k = 0; k < pins; k++)
        if (pinned_sq[k] == m.from) ok = steps.step[king][m.to] == pin_dir[k];
      legal += ok;
    }
  }
  return legal;
}

}  // namespace

uint64_t count_legal_leaves() {
  generate_moves_unscored();
  return side == WHITE ? count<WHITE>() : count<BLACK>();
}

}  // namespace zq
