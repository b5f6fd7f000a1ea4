// Square sets seen from each square (bits as in core/position.h): the rays
// to the edge and the knight's jumps. They say where a man could act from;
// the board still says what blocks a ray.
#pragma once

#include <cstdint>

#include "core/position.h"

namespace zq {

// Ray directions: the four diagonals, then the four ranks and files.
inline constexpr int ray_dirs[8] = {9, -9, 11, -11, 1, -1, 10, -10};

struct RaySets {
  uint64_t ray[8][64];    // [direction index][bit]: squares past the square along ray_dirs[i]
  uint64_t diagonal[64];  // [bit]: union of the four diagonal rays
  uint64_t straight[64];  // [bit]: union of the four rank and file rays
  uint64_t knight[64];    // [bit]: the knight's jumps from the square
  uint64_t king[64];      // [bit]: the king's steps from the square
  uint64_t pawn[2][64];   // [0 White, 1 Black][bit]: squares from which a pawn of that colour takes on the square
};

constexpr RaySets make_ray_sets() {
  constexpr int jumps[8] = {8, -8, 12, -12, 19, -19, 21, -21};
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
    for (int d : jumps)
      if (square_bits.bit[sq + d] >= 0) r.knight[b] |= uint64_t{1} << square_bits.bit[sq + d];
    for (int d : pawn_steps) {
      if (square_bits.bit[sq - d] >= 0) r.pawn[0][b] |= uint64_t{1} << square_bits.bit[sq - d];
      if (square_bits.bit[sq + d] >= 0) r.pawn[1][b] |= uint64_t{1} << square_bits.bit[sq + d];
    }
  }
  return r;
}

inline constexpr RaySets ray_sets = make_ray_sets();  // read by the attack tests and the exchange

// The man of occupied nearest to the square along ray i of ray_dirs, as a
// one-bit set, given the ray's part of occupied (not empty). The rays of the
// even indices rise with the bits, so their nearest man is the lowest bit.
inline uint64_t nearest_on_ray(int i, uint64_t on_ray) {
  if (i % 2 == 0) return on_ray & (0 - on_ray);
  return uint64_t{1} << (63 - __builtin_clzll(on_ray));
}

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
