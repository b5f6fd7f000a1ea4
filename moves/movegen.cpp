#include "moves/movegen.h"

#include "core/colour_state.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/ordering.h"

namespace zq {

namespace {

// An enemy man that may be taken: never the king, never the border.
template <int C>
inline bool capturable(int t) {
  return C == WHITE ? (t < 0 && t != -KING) : (t > 0 && t < KING);
}

// A move without an ordering score, for counts that never pick.
inline Move& append_unscored(int from, int to) {
  Move& m = move_list[move_top++];
  m.from = from;
  m.to = to;
  m.captured = board[to] < 0 ? -board[to] : board[to];
  m.promotion = 0;
  m.castling = 0;
  m.ep_capture = 0;
  m.score = 0;
  return m;
}

// The three ways a generator appends, with (Scored) or without ordering scores.
template <bool Scored>
inline void quiet(int from, int to) {
  if constexpr (Scored) add_quiet_move(from, to);
  else append_unscored(from, to);
}
template <bool Scored>
inline void capture(int from, int to) {
  if constexpr (Scored) add_capture_move(from, to);
  else append_unscored(from, to);
}
template <bool Scored>
inline void promotions(int from, int to) {
  if constexpr (Scored) {
    add_promotion_moves(from, to);
  } else {
    static constexpr int kinds[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
    for (int k : kinds) append_unscored(from, to).promotion = k;
  }
}

// Target rule: an empty square is a quiet move, an enemy man other than the
// king a capture; own men, the enemy king and the border stop.
template <int C, bool Scored>
inline void target(int from, int to) {
  const int t = board[to];
  if (t == EMPTY)
    quiet<Scored>(from, to);
  else if (capturable<C>(t))
    capture<Scored>(from, to);
}

template <int C, bool Scored>
inline void slide(int from, const int* dirs, int n) {
  for (int i = 0; i < n; i++) {
    const int d = dirs[i];
    int to = from + d;
    while (board[to] == EMPTY) {
      quiet<Scored>(from, to);
      to += d;
    }
    if (capturable<C>(board[to])) capture<Scored>(from, to);
  }
}

template <int C, bool Scored>
void pawn_moves(int from) {
  const int ahead = from + C * 10;
  const bool promoting = C == WHITE ? from > 80 : from <= 38;
  const bool double_ok = C == WHITE ? from <= 38 : from > 80;
  const int caps[2] = {from + C * 11, from + C * 9};
  if (board[ahead] == EMPTY) {
    if (!promoting) {
      quiet<Scored>(from, ahead);
      if (double_ok && board[ahead + C * 10] == EMPTY) quiet<Scored>(from, ahead + C * 10);
    } else {
      promotions<Scored>(from, ahead);
    }
  }
  for (int to : caps) {
    if (capturable<C>(board[to])) {
      if (promoting)
        promotions<Scored>(from, to);
      else
        capture<Scored>(from, to);
    }
  }
}

template <int C>
void en_passant() {
  // Written directly, so the hash move and killers do not touch the score.
  const int from_squares[2] = {ep_square - C * 9, ep_square - C * 11};
  for (int from : from_squares) {
    if (board[from] == C * PAWN) {
      Move& m = move_list[move_top++];
      m.from = from;
      m.to = ep_square;
      m.captured = PAWN;
      m.promotion = 0;
      m.castling = CASTLE_NONE;
      m.ep_capture = ep_square - C * 10;
      m.score = SCORE_EN_PASSANT;
    }
  }
}

template <int C, bool Scored>
void castling(int king_from) {
  // The counters stand for the rights; the king and rook are also looked up,
  // since a set-up position may claim a right whose men stand elsewhere.
  constexpr int home = C == WHITE ? E1 : E8;
  constexpr int rook_h = C == WHITE ? H1 : H8;
  constexpr int rook_a = C == WHITE ? A1 : A8;
  if (king_from != home || square_moves[home] != 0) return;
  auto safe = [](int sq) { return C == WHITE ? !is_attacked(sq, BLACK) : !is_attacked_by_white(sq); };
  if (square_moves[rook_h] == 0 && board[rook_h] == C * ROOK && board[home + 1] == EMPTY &&
      board[home + 2] == EMPTY && safe(home) && safe(home + 1)) {
    quiet<Scored>(home, home + 2);
    move_list[move_top - 1].castling = CASTLE_KING_SIDE;
  }
  if (square_moves[rook_a] == 0 && board[rook_a] == C * ROOK && board[home - 1] == EMPTY &&
      board[home - 2] == EMPTY && board[home - 3] == EMPTY && safe(home) && safe(home - 1)) {
    quiet<Scored>(home, home - 2);
    move_list[move_top - 1].castling = CASTLE_QUEEN_SIDE;
  }
}

template <int C, bool Scored>
void generate() {
  static constexpr int knight_jumps[8] = {8, -8, 12, -12, 19, -19, 21, -21};
  static constexpr int bishop_dirs[4] = {9, -9, 11, -11};
  static constexpr int rook_dirs[4] = {1, -1, 10, -10};
  static constexpr int queen_dirs[8] = {9, -9, 11, -11, 1, -1, 10, -10};
  static constexpr int king_steps[8] = {1, -1, 9, -9, 10, -10, 11, -11};

  bool ep_done = ep_square == 0;
  // White visits its men up from a1, Black down from h8.
  for (uint64_t set = men_of<C>()[0]; set != 0;) {
    const int sq = C == WHITE ? lowest_square(set) : highest_square(set);
    set ^= square_set(sq);
    const int p = board[sq] * C;
    switch (p) {
      case PAWN:
        pawn_moves<C, Scored>(sq);
        if (!ep_done) {
          en_passant<C>();
          ep_done = true;
        }
        break;
      case KNIGHT:
        for (int d : knight_jumps) target<C, Scored>(sq, sq + d);
        break;
      case BISHOP: slide<C, Scored>(sq, bishop_dirs, 4); break;
      case ROOK: slide<C, Scored>(sq, rook_dirs, 4); break;
      case QUEEN: slide<C, Scored>(sq, queen_dirs, 8); break;
      case KING:
        for (int d : king_steps) target<C, Scored>(sq, sq + d);
        castling<C, Scored>(sq);
        break;
    }
  }
}

template <bool Scored>
void generate_at_ply() {
  move_top = move_start[ply];
  if (ply <= MAX_PLY) {
    generated_key[ply] = hash_key;
    generated_in_check[ply] = to_move_in_check();
  }
  if (side == WHITE)
    generate<WHITE, Scored>();
  else
    generate<BLACK, Scored>();
  move_start[ply + 1] = move_top;
}

}  // namespace

void generate_moves() { generate_at_ply<true>(); }

void generate_moves_unscored() { generate_at_ply<false>(); }

int find_move(int from, int to, int promotion) {
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++) {
    const Move& m = move_list[i];
    if (m.from == from && m.to == to && (m.promotion == 0 || m.promotion == promotion)) return i;
  }
  return -1;
}

int count_legal_moves() {
  generate_moves();
  int legal = 0;
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++) {
    make_move(i);
    legal += move_was_legal();
    unmake_move();
  }
  return legal;
}

}  // namespace zq
