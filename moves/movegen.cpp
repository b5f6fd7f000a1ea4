#include "moves/movegen.h"

#include <algorithm>

#ifdef ZQ_CHECKS
#include <cstdio>
#include <cstdlib>
#endif

#include "core/colour_state.h"
#include "core/piece_code.h"
#include "core/position.h"
#include "core/ray_sets.h"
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

// The generators append through a cursor of their own, held in a register
// rather than re-read from move_top for every move; generate_at_ply and
// count_leaf_moves publish it once they are done.
//
// A move without an ordering score, for counts that never pick.
inline void append_unscored(Move*& top, int from, int to) {
  write_move(*top++, from, to, board[to] < 0 ? -board[to] : board[to], 0);
}

// The ways a generator appends: without ordering scores (UNSCORED), with
// them (SCORED), or counting the legal moves without appending (COUNTED).
// PLAIN is SCORED for a man that is the from-square of neither the hash
// move nor a killer: its quiet moves score by history alone, as the full
// test would score them; CONTINUED is PLAIN with the continuation rows.
constexpr int UNSCORED = 0;
constexpr int SCORED = 1;
constexpr int COUNTED = 2;
constexpr int PLAIN = 3;
constexpr int CONTINUED = 4;

constexpr bool scored(int emit) { return emit == SCORED || emit == PLAIN || emit == CONTINUED; }

// The position a COUNTED generation runs on: set by count_leaf_moves.
const LeafRules* leaf_rules = nullptr;
uint64_t leaf_count = 0;

// Whether the side to move (colour C, not in check) may play from to to: a
// king step onto a square no enemy attacks once the king has left, a pinned
// man along its line, any other man freely.
template <int C>
inline bool leaf_legal(int from, int to) {
  const LeafRules& r = *leaf_rules;
  if (from == r.king) {
    board[from] = EMPTY;
    const bool attacked = attacked_by<-C>(to, (men[0][0] | men[1][0]) & ~square_set(from));
    board[from] = C * KING;
    return !attacked;
  }
  if (!(r.pinned & square_set(from))) return true;
  for (int k = 0; k < r.pins; k++)
    if (r.pinned_sq[k] == from) return (r.pin_line[k] & square_set(to)) != 0;
  return true;
}

template <int C, int Emit>
inline void quiet(const OrderingKeys& k, Move*& top, int from, int to) {
  if constexpr (Emit == PLAIN) write_move(*top++, from, to, 0, k.history[from][to]);
  else if constexpr (Emit == CONTINUED) write_move(*top++, from, to, 0, continued_score(k, from, to));
  else if constexpr (Emit == SCORED) write_move(*top++, from, to, 0, quiet_score(k, from, to));
  else if constexpr (Emit == UNSCORED) append_unscored(top, from, to);
  else leaf_count += leaf_legal<C>(from, to);
}
template <int C, int Emit>
inline void capture(const OrderingKeys& k, Move*& top, int from, int to) {
  if constexpr (scored(Emit)) write_move(*top++, from, to, kind_of(board[to]), capture_score(k, from, to));
  else if constexpr (Emit == UNSCORED) append_unscored(top, from, to);
  else leaf_count += leaf_legal<C>(from, to);
}
template <int C, int Emit>
inline void promotions(const OrderingKeys& k, Move*& top, int from, int to) {
  if constexpr (scored(Emit)) {
    top = add_promotion_moves(k, top, from, to);
  } else if constexpr (Emit == UNSCORED) {
    static constexpr int kinds[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
    for (int kind : kinds) {
      append_unscored(top, from, to);
      top[-1].promotion = kind;
    }
  } else {
    leaf_count += 4 * leaf_legal<C>(from, to);
  }
}

// Target rule: an empty square is a quiet move, an enemy man other than the
// king a capture; own men, the enemy king and the border stop.
template <int C, int Emit>
inline void target(const OrderingKeys& k, Move*& top, int from, int to) {
  const int t = board[to];
  if (t == EMPTY)
    quiet<C, Emit>(k, top, from, to);
  else if (capturable<C>(t))
    capture<C, Emit>(k, top, from, to);
}

template <int C, int Emit>
inline void slide(const OrderingKeys& k, Move*& top, int from, const int* dirs, int n) {
  for (int i = 0; i < n; i++) {
    const int d = dirs[i];
    int to = from + d;
    while (board[to] == EMPTY) {
      quiet<C, Emit>(k, top, from, to);
      to += d;
    }
    if (capturable<C>(board[to])) capture<C, Emit>(k, top, from, to);
  }
}

template <int C, int Emit>
inline void pawn_moves(const OrderingKeys& k, Move*& top, int from) {
  const int ahead = from + C * 10;
  const bool promoting = C == WHITE ? from > 80 : from <= 38;
  const bool double_ok = C == WHITE ? from <= 38 : from > 80;
  const int caps[2] = {from + C * 11, from + C * 9};
  if (board[ahead] == EMPTY) {
    if (!promoting) {
      quiet<C, Emit>(k, top, from, ahead);
      if (double_ok && board[ahead + C * 10] == EMPTY) quiet<C, Emit>(k, top, from, ahead + C * 10);
    } else {
      promotions<C, Emit>(k, top, from, ahead);
    }
  }
  for (int to : caps) {
    if (capturable<C>(board[to])) {
      if (promoting)
        promotions<C, Emit>(k, top, from, to);
      else
        capture<C, Emit>(k, top, from, to);
    }
  }
}

template <int C>
inline void en_passant(Move*& top) {
  // Written directly, so the hash move and killers do not touch the score.
  const int from_squares[2] = {ep_square - C * 9, ep_square - C * 11};
  for (int from : from_squares) {
    if (board[from] == C * PAWN) {
      write_move(*top, from, ep_square, PAWN, SCORE_EN_PASSANT);
      top++->ep_capture = ep_square - C * 10;
    }
  }
}

// A castling is always appended: a count tests it by making it.
template <int C, int Emit>
inline void emit_castling(const OrderingKeys& k, Move*& top, int from, int to, int kind) {
  if constexpr (Emit == COUNTED) append_unscored(top, from, to);
  else quiet<C, Emit>(k, top, from, to);
  top[-1].castling = kind;
}

// Castling by Chess960 rules, coded as the king taking its own rook: the
// king ends on the g- or c-file, the rook beside it on the f- or d-file.
// Every square either man crosses or lands on is empty but for the two of
// them, and no square of the king's path (its start and end too) is
// attacked. Whether the king stands in check once the rook has left its
// square (an enemy slider behind the rook) is the make-and-test's.
template <int C, int Emit>
__attribute__((noinline)) void castling960(const OrderingKeys& k, Move*& top, int king_from) {
  constexpr int c = C == WHITE ? 0 : 1;
  constexpr int base = C == WHITE ? 20 : 90;
  if (square_moves[king_from] != 0 || king_from / 10 * 10 != base) return;
  auto safe = [](int sq) { return C == WHITE ? !is_attacked(sq, BLACK) : !is_attacked_by_white(sq); };
  for (int wing = 0; wing < 2; wing++) {
    const int rook = castle_rook[c][wing];
    if (rook == 0 || square_moves[rook] != 0 || board[rook] != C * ROOK) continue;
    const int king_to = base + (wing == 0 ? 7 : 3);
    const int rook_to = base + (wing == 0 ? 6 : 4);
    const int low = std::min(std::min(king_from, king_to), std::min(rook, rook_to));
    const int high = std::max(std::max(king_from, king_to), std::max(rook, rook_to));
    bool clear = true;
    for (int sq = low; sq <= high && clear; sq++)
      if (sq != king_from && sq != rook && board[sq] != EMPTY) clear = false;
    const int step = king_to >= king_from ? 1 : -1;
    for (int sq = king_from; clear; sq += step) {
      if (!safe(sq)) clear = false;
      if (sq == king_to) break;
    }
    if (!clear) continue;
    emit_castling<C, Emit>(k, top, king_from, rook, wing == 0 ? CASTLE_KING_SIDE : CASTLE_QUEEN_SIDE);
    top[-1].captured = 0;
  }
}

template <int C, int Emit>
inline void castling(const OrderingKeys& k, Move*& top, int king_from) {
  if (chess960) {
    castling960<C, Emit>(k, top, king_from);
    return;
  }
  // The counters stand for the rights; the king and rook are also looked up,
  // since a set-up position may claim a right whose men stand elsewhere.
  constexpr int home = C == WHITE ? E1 : E8;
  constexpr int rook_h = C == WHITE ? H1 : H8;
  constexpr int rook_a = C == WHITE ? A1 : A8;
  if (king_from != home || square_moves[home] != 0) return;
  auto safe = [](int sq) { return C == WHITE ? !is_attacked(sq, BLACK) : !is_attacked_by_white(sq); };
  if (square_moves[rook_h] == 0 && board[rook_h] == C * ROOK && board[home + 1] == EMPTY &&
      board[home + 2] == EMPTY && safe(home) && safe(home + 1))
    emit_castling<C, Emit>(k, top, home, home + 2, CASTLE_KING_SIDE);
  if (square_moves[rook_a] == 0 && board[rook_a] == C * ROOK && board[home - 1] == EMPTY &&
      board[home - 2] == EMPTY && board[home - 3] == EMPTY && safe(home) && safe(home - 1))
    emit_castling<C, Emit>(k, top, home, home - 2, CASTLE_QUEEN_SIDE);
}

// The moves of the man of kind p on sq.
template <int C, int Emit>
inline void man_moves(const OrderingKeys& k, Move*& top, int sq, int p, bool& ep_done) {
  // The sliders visit ray_dirs in its order, the diagonals first; the king
  // keeps an order of its own (it decides ties between equal scores).
  static constexpr int king_steps[8] = {1, -1, 9, -9, 10, -10, 11, -11};
  switch (p) {
    case PAWN:
      pawn_moves<C, Emit>(k, top, sq);
      if (!ep_done) {
        en_passant<C>(top);
        ep_done = true;
      }
      break;
    case KNIGHT:
      for (int d : knight_jumps) target<C, Emit>(k, top, sq, sq + d);
      break;
    case BISHOP: slide<C, Emit>(k, top, sq, ray_dirs, 4); break;
    case ROOK: slide<C, Emit>(k, top, sq, ray_dirs + 4, 4); break;
    case QUEEN: slide<C, Emit>(k, top, sq, ray_dirs, 8); break;
    case KING:
      for (int d : king_steps) target<C, Emit>(k, top, sq, sq + d);
      castling<C, Emit>(k, top, sq);
      break;
  }
}

// The from-square of a move word as a square set, empty for no move.
inline uint64_t from_set(uint64_t move) {
  const uint32_t from = static_cast<uint32_t>(move);
  return from < 120 && square_bits.bit[from] >= 0 ? square_set(static_cast<int>(from)) : 0;
}

// Appends from top on; returns the slot past the last move. k is read only
// when Emit is SCORED.
template <int C, int Emit>
Move* generate(const OrderingKeys& k, Move* top) {
  // Only the men that stand on the from-square of the hash move, a killer or
  // the counter move need the full score of a quiet move.
  uint64_t special = 0;
  if constexpr (Emit == SCORED)
    special = from_set(k.hash) | from_set(k.killer1) | from_set(k.killer2) | from_set(k.killer3) | from_set(k.counter);
  bool ep_done = ep_square == 0;
  // White visits its men up from a1, Black down from h8.
  for (uint64_t set = men_of<C>()[0]; set != 0;) {
    const int sq = C == WHITE ? lowest_square(set) : highest_square(set);
    const uint64_t bit = square_set(sq);
    set ^= bit;
    const int p = board[sq] * C;
    if (Emit == SCORED && !(special & bit)) {
      if (k.continuation1)
        man_moves<C, CONTINUED>(k, top, sq, p, ep_done);
      else
        man_moves<C, PLAIN>(k, top, sq, p, ep_done);
    } else {
      man_moves<C, Emit>(k, top, sq, p, ep_done);
    }
  }
  return top;
}

template <int Emit>
void generate_at_ply(int in_check) {
  if (ply <= MAX_PLY) {
    generated_key[ply] = hash_key;
    generated_in_check[ply] = in_check;
  }
  const OrderingKeys k = Emit == SCORED ? ordering_keys() : OrderingKeys{};
  Move* const first = move_list + move_start[ply];
  Move* const end = side == WHITE ? generate<WHITE, Emit>(k, first) : generate<BLACK, Emit>(k, first);
  move_top = static_cast<int>(end - move_list);
  move_start[ply + 1] = move_top;
}

}  // namespace

void generate_moves() { generate_at_ply<SCORED>(to_move_in_check()); }

void generate_moves_in_check_known(int in_check) {
#ifdef ZQ_CHECKS
  if (in_check != to_move_in_check()) {
    std::fprintf(stderr, "generate_moves_in_check_known: told %d\n", in_check);
    std::abort();
  }
#endif
  generate_at_ply<SCORED>(in_check);
}

void generate_moves_unscored() { generate_at_ply<UNSCORED>(to_move_in_check()); }

uint64_t count_leaf_moves(const LeafRules& rules) {
  if (ply <= MAX_PLY) {
    generated_key[ply] = hash_key;
    generated_in_check[ply] = 0;
  }
  leaf_rules = &rules;
  leaf_count = 0;
  const OrderingKeys k{};
  Move* const first = move_list + move_start[ply];
  Move* const end = side == WHITE ? generate<WHITE, COUNTED>(k, first) : generate<BLACK, COUNTED>(k, first);
  move_top = static_cast<int>(end - move_list);
  move_start[ply + 1] = move_top;
  return leaf_count;
}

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
