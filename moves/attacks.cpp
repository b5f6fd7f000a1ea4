#include "moves/attacks.h"

#ifdef ZQ_CHECKS
#include <cstdio>
#include <cstdlib>

#include "core/init.h"
#endif

#include "core/colour_state.h"
#include "core/piece_code.h"
#include "core/position.h"
#include "core/ray_sets.h"

namespace zq {

namespace {

// Whether the nearest man of occupied along ray i from bit b is one of
// sliders (a subset of occupied).
inline bool ray_hit(int i, int b, uint64_t sliders, uint64_t occupied) {
  const uint64_t ray = ray_sets.ray[i][b];
  if (!(sliders & ray)) return false;
  return (nearest_on_ray(i, occupied & ray) & sliders) != 0;
}

#ifdef ZQ_CHECKS
// The same test walked on the board, to hold the sets to it.
template <int C>
int attacked_on_board(int s) {
  for (int i = 0; i < 8; i++) {
    const int t = nearest_square(s, ray_dirs[i]);
    if (board[t] == C * QUEEN || board[t] == C * (i < 4 ? BISHOP : ROOK)) return 1;
  }
  for (int d : knight_jumps)
    if (board[s + d] == C * KNIGHT) return 1;
  if (board[s - C * 9] == C * PAWN || board[s - C * 11] == C * PAWN) return 1;
  return square_distance[king_sq<C>()][s] == 1 ? 1 : 0;
}
#endif

}  // namespace

// The nearest man on each ray is read off the sets, and only the rays that
// hold a slider of the right kind are looked at.
template <int C>
int attacked_by(int s, uint64_t occupied) {
  const uint64_t* them = men_of<C>();
  const int b = square_bit(s);
  int hit = 0;
  if ((them[KNIGHT] & ray_sets.knight[b]) | (them[PAWN] & ray_sets.pawn[C == WHITE ? 0 : 1][b]) |
      (them[KING] & ray_sets.king[b])) {
    hit = 1;
  } else {
    const uint64_t diagonal = them[BISHOP] | them[QUEEN];
    const uint64_t straight = them[ROOK] | them[QUEEN];
    if (diagonal & ray_sets.diagonal[b])
      hit = ray_hit(0, b, diagonal, occupied) || ray_hit(1, b, diagonal, occupied) ||
            ray_hit(2, b, diagonal, occupied) || ray_hit(3, b, diagonal, occupied);
    if (!hit && (straight & ray_sets.straight[b]))
      hit = ray_hit(4, b, straight, occupied) || ray_hit(5, b, straight, occupied) ||
            ray_hit(6, b, straight, occupied) || ray_hit(7, b, straight, occupied);
  }
#ifdef ZQ_CHECKS
  if (hit != attacked_on_board<C>(s)) {
    std::fprintf(stderr, "attacked_by: the sets say %d for square %d, the board does not\n", hit, s);
    std::abort();
  }
#endif
  return hit;
}

template <int C>
int attacked_by(int s) {
  return attacked_by<C>(s, men[0][0] | men[1][0]);
}

template int attacked_by<WHITE>(int, uint64_t);
template int attacked_by<BLACK>(int, uint64_t);
template int attacked_by<WHITE>(int);
template int attacked_by<BLACK>(int);

int is_attacked(int sq, int colour) {
  return colour == WHITE ? attacked_by<WHITE>(sq) : attacked_by<BLACK>(sq);
}

int is_attacked_by_white(int sq) { return attacked_by<WHITE>(sq); }

__thread uint64_t generated_key[MAX_PLY + 1];
__thread int generated_in_check[MAX_PLY + 1];

namespace {

// Whether the nearest man along ray i of ray_dirs from bit b is a slider of
// colour C that acts along that ray.
template <int C>
inline bool slider_on_ray(int b, int i) {
  const uint64_t* them = men_of<C>();
  return ray_hit(i, b, them[QUEEN] | them[i < 4 ? BISHOP : ROOK], men[0][0] | men[1][0]);
}

// A move by a man other than the king, from a position without check,
// exposes its king only along the line from the king through the square it
// left; the square it took can only block, a capture only removes an enemy.
template <int C>
int quick_legality(const UndoRec& r) {
  const int king = square_bit(king_sq<-C>());
  const int i = line_rays.index[king][square_bit(r.from)];
  return i >= 0 && slider_on_ray<C>(king, i) ? 0 : 1;
}

// The check of move_gives_check, C the colour that moved.
template <int C>
int gives_check(const UndoRec& r) {
  const int king = king_sq<-C>();
  // Castling moves a rook too, en passant empties a second square.
  if (r.castling != CASTLE_NONE || r.ep_capture != 0) return attacked_by<C>(king);
  const int kind = board[r.to] * C;
  const int kb = square_bit(king);
  if (kind == PAWN) {
    if (king == r.to + C * 9 || king == r.to + C * 11) return 1;
  } else if (kind == KNIGHT) {
    if (ray_sets.knight[square_bit(r.to)] & square_set(king)) return 1;
  } else if (kind != KING) {
    const int to = square_bit(r.to);
    const int i = line_rays.index[to][kb];
    if (i >= 0 && (kind == QUEEN || (kind == BISHOP) == (i < 4))) {
      // The squares past to along the ray, up to the king and not past it,
      // hold no man but the king.
      const uint64_t reach = ray_sets.ray[i][to] & ~ray_sets.ray[i][kb];
      if (((men[0][0] | men[1][0]) & reach) == square_set(king)) return 1;
    }
  }
  const int i = line_rays.index[kb][square_bit(r.from)];
  return i >= 0 && slider_on_ray<C>(kb, i) ? 1 : 0;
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
  // side is now the opponent of the mover; its men are the attackers. A
  // king next to the mover's counts as one, so the kings stand apart after.
  return (side == WHITE ? attacked_by<WHITE>(black_king_sq) : attacked_by<BLACK>(white_king_sq)) ? 0 : 1;
}

int to_move_in_check() {
  return side == WHITE ? is_attacked(white_king_sq, BLACK) : is_attacked_by_white(black_king_sq);
}

}  // namespace zq
