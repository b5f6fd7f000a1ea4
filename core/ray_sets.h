// The board's geometry, written once for the move code and the evaluation:
// the ray directions in one order, the knight's jumps, the nearest man on a
// ray, and the square sets seen from each square (bits as in
// core/position.h): the rays to the edge, the knight's jumps, the king's
// steps and the pawns' captures. The sets say where a man could act from;
// the board or the men sets say what blocks a ray.
#pragma once

#include <cstdint>

#include "core/position.h"

namespace zq {

// Ray directions: the four diagonals (indices 0 to 3), then the four ranks
// and files (4 to 7). The even indices rise with the squares and the bits,
// the odd ones fall. A loop whose order decides ties between equal scores
// visits them in its own order, as a list of these indices.
inline constexpr int ray_dirs[8] = {9, -9, 11, -11, 1, -1, 10, -10};
// The knight's jumps, in the order the generators visit them.
inline constexpr int knight_jumps[8] = {8, -8, 12, -12, 19, -19, 21, -21};

// The bit of the man nearest to a square along ray i of ray_dirs, given the
// ray's part of the men (not empty): on a rising ray the lowest bit, on a
// falling one the highest.
inline int nearest_bit(int i, uint64_t on_ray) {
  return i % 2 == 0 ? __builtin_ctzll(on_ray) : 63 ^ __builtin_clzll(on_ray);
}
// The same as a one-bit set.
inline uint64_t nearest_on_ray(int i, uint64_t on_ray) { return uint64_t{1} << nearest_bit(i, on_ray); }

// The first square from sq along the step d that is not empty: a man's, or
// the border's.
inline int nearest_square(int sq, int d) {
  int t = sq + d;
  while (board[t] == EMPTY) t += d;
  return t;
}

struct RaySets {
  uint64_t ray[8][64];    // [direction index][bit]: squares past the square along ray_dirs[i]
  uint64_t diagonal[64];  // [bit]: union of the four diagonal rays
  uint64_t straight[64];  // [bit]: union of the four rank and file rays
  uint64_t knight[64];    // [bit]: the knight's jumps from the square
  uint64_t king[64];      // [bit]: the king's steps from the square
  uint64_t pawn[2][64];   // [0 White, 1 Black][bit]: squares from which a pawn of that colour takes on the square
};

constexpr RaySets make_ray_sets() {
  constexpr int pawn_steps[2] = {9, 11};
  RaySets r{};
  for (int b = 0; b < 64; b++) {
    const int sq = square_bits.square[b];
    for (int i = 0; i < 8; i++) {
      for (int t = sq + ray_dirs[i]; square_bits.bit[t] >= 0; t += ray_dirs[i])
        r.ray[i][b] |= uint64_t{1} << square_bits.bit[t];
      if (square_bits.bit[sq + ray_dirs[i]] >= 0) r.king[b] |= uint64_t{1} << square_bits.bit[sq + ray_dirs[i]];
      if (i < 4)
        r.diagonal[b] |= r.ray[i][b];
      else
        r.straight[b] |= r.ray[i][b];
    }
    for (int d : knight_jumps)
      if (square_bits.bit[sq + d] >= 0) r.knight[b] |= uint64_t{1} << square_bits.bit[sq + d];
    for (int d : pawn_steps) {
      if (square_bits.bit[sq - d] >= 0) r.pawn[0][b] |= uint64_t{1} << square_bits.bit[sq - d];
      if (square_bits.bit[sq + d] >= 0) r.pawn[1][b] |= uint64_t{1} << square_bits.bit[sq + d];
    }
  }
  return r;
}

inline constexpr RaySets ray_sets = make_ray_sets();  // read by the attack tests, the exchange, the generators and the mobility terms

// line_ray[a][b] (bits): index in ray_dirs of the ray from a through b when
// the two squares share a rank, file or diagonal, else -1.
struct LineRays {
  signed char index[64][64];
};

constexpr LineRays make_line_rays() {
  LineRays l{};
  for (int a = 0; a < 64; a++) {
    for (int b = 0; b < 64; b++) {
      l.index[a][b] = -1;
      for (int i = 0; i < 8; i++)
        if (ray_sets.ray[i][a] >> b & 1) l.index[a][b] = static_cast<signed char>(i);
    }
  }
  return l;
}

inline constexpr LineRays line_rays = make_line_rays();  // read by the legality and check tests

}  // namespace zq
