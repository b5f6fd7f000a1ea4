// The quiescence generator: captures and queen promotions of the side to
// move, in its own visiting order (the order fixes ties between equal
// scores, so it is not the main generator's).
#include "moves/quiescence_moves.h"

#include "core/colour_state.h"
#include "core/piece_code.h"
#include "core/position.h"
#include "moves/ordering.h"
#include "core/ray_sets.h"

namespace zq {

namespace {

constexpr int QUEEN_PROMOTION_PUSH_BONUS = 1850000;
constexpr int QUEEN_PROMOTION_CAPTURE_BONUS = 15000;

// Square sets of files and ranks (bits as in core/position.h).
constexpr uint64_t FILE_A = 0x0101010101010101ull;
constexpr uint64_t FILE_H = 0x8080808080808080ull;
constexpr uint64_t RANK_2 = 0x000000000000ff00ull;
constexpr uint64_t RANK_7 = 0x00ff000000000000ull;
// The visiting order of each slider's rays, as indices in ray_dirs.
constexpr int rook_rays[4] = {4, 5, 7, 6};                // 1, -1, -10, 10
constexpr int bishop_rays[4] = {0, 1, 3, 2};              // 9, -9, -11, 11
constexpr int queen_rays[8] = {4, 5, 0, 1, 7, 6, 3, 2};   // 1, -1, 9, -9, -10, 10, -11, 11

// An enemy man of colour C's opponent, the king left out: in a legal
// position it is never capturable.
template <int C>
inline bool enemy(int code) {
  return C == WHITE ? (code < 0 && code != -KING) : (code > 0 && code != OFFBOARD && code != KING);
}

// The generator appends through a cursor of its own, as the main one does,
// and reads the ply's principal-variation move once.
struct Appender {
  Move* top;
  uint64_t pv;  // move_pair of pv_table[0][ply]
  void capture(int from, int to) {
    write_move(*top++, from, to, kind_of(board[to]), quiescence_capture_score(pv, from, to));
  }
};

template <int C>
inline void capture(Appender& out, int from, int to) {
  if (enemy<C>(board[to])) out.capture(from, to);
}

// The first man on each ray is read off the sets: the nearest is the lowest
// bit on a ray that rises, the highest on one that falls. A ray with no
// enemy man on it ends on no capture and is not looked at.
template <int C>
inline void slider_captures(Appender& out, int from, const int* ray_index, int n, uint64_t enemies,
                            uint64_t occupied) {
  const int b = square_bit(from);
  for (int i = 0; i < n; i++) {
    const uint64_t ray = ray_sets.ray[ray_index[i]][b];
    if (!(enemies & ray)) continue;
    capture<C>(out, from, square_bits.square[nearest_bit(ray_index[i], occupied & ray)]);
  }
}

template <int C>
inline void pawn_captures(Appender& out, int from) {
  const bool seventh = C == WHITE ? from >= 81 && from <= 88 : from >= 31 && from <= 38;
  if (seventh && board[from + C * 10] == EMPTY) {
    Move& m = *out.top++;
    write_move(m, from, from + C * 10, 0, quiet_score(ordering_keys(), from, from + C * 10));
    m.promotion = QUEEN;
    m.score += QUEEN_PROMOTION_PUSH_BONUS;
  }
  const int targets[2] = {from + C * 11, from + C * 9};
  for (int to : targets) {
    if (!enemy<C>(board[to])) continue;
    if (seventh) {
      Move& m = *out.top++;
      write_move(m, from, to, kind_of(board[to]), capture_score(ordering_keys(), from, to));
      m.promotion = QUEEN;
      m.score += QUEEN_PROMOTION_CAPTURE_BONUS;
    } else {
      out.capture(from, to);
    }
  }
}

// Captures and queen promotions of colour C, visiting its men from its own
// back rank on.
template <int C>
void generate_captures() {
  // The enemy men a capture may take: the king never is.
  const uint64_t* them = men_of<-C>();
  const uint64_t* own = men_of<C>();
  const uint64_t enemies = them[0] & ~them[KING];
  const uint64_t occupied = own[0] | them[0];
  Appender out{move_list + move_top, move_pair(pv_table[0][ply])};
  // A pawn that can neither take nor promote appends nothing: only the
  // pawns with an enemy man on a capture square, or one step from
  // promotion, are visited.
  const uint64_t pawns = own[PAWN];
  uint64_t busy_pawns;
  if (C == WHITE)
    busy_pawns = pawns & (RANK_7 | ((enemies >> 7) & ~FILE_A) | ((enemies >> 9) & ~FILE_H));
  else
    busy_pawns = pawns & (RANK_2 | ((enemies << 7) & ~FILE_H) | ((enemies << 9) & ~FILE_A));
  for (uint64_t set = (own[0] & ~pawns) | busy_pawns; set != 0;) {
    const int sq = C == WHITE ? lowest_square(set) : highest_square(set);
    set ^= square_set(sq);
    const int b = square_bit(sq);
    switch (board[sq] * C) {
      case PAWN: pawn_captures<C>(out, sq); break;
      case KNIGHT:
        // The jumps rise with the square, as the bits do.
        for (uint64_t t = enemies & ray_sets.knight[b]; t != 0; t &= t - 1) out.capture(sq, lowest_square(t));
        break;
      // A slider with no enemy man on any of its lines takes nothing.
      case BISHOP:
        if (enemies & ray_sets.diagonal[b]) slider_captures<C>(out, sq, bishop_rays, 4, enemies, occupied);
        break;
      case ROOK:
        if (enemies & ray_sets.straight[b]) slider_captures<C>(out, sq, rook_rays, 4, enemies, occupied);
        break;
      case QUEEN:
        if (enemies & (ray_sets.diagonal[b] | ray_sets.straight[b]))
          slider_captures<C>(out, sq, queen_rays, 8, enemies, occupied);
        break;
      case KING:
        if (enemies & ray_sets.king[b])
          for (int i : queen_rays) capture<C>(out, sq, sq + ray_dirs[i]);
        break;
    }
  }
  move_top = static_cast<int>(out.top - move_list);
}

}  // namespace

void generate_quiescence_moves() {
  if (side == WHITE)
    generate_captures<WHITE>();
  else
    generate_captures<BLACK>();
}

}  // namespace zq
