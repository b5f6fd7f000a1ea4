// The centre weight and the square count summed along each ray of every
// square (the rays and jumps themselves are core/ray_sets.h's), for the
// mobility terms: a ray's blocker is the nearest man of the men sets, and
// what the ray counts up to it is the difference of two table entries.
#pragma once

#include <cstdint>

#include "core/colour_state.h"
#include "core/position.h"
#include "core/ray_sets.h"

namespace zq {

// Directions are the indices of ray_dirs: the diagonals 0 to 3, the ranks
// and files 4 to 7; the even ones rise in bits.
constexpr int RAY_DIRECTIONS = 8;
// A ray's centre weight and square count in one int: the count in the low
// RAY_COUNT_BITS bits, the weight above them.
constexpr int RAY_COUNT_BITS = 8;
constexpr int RAY_WEIGHT_UNIT = 1 << RAY_COUNT_BITS;

struct SliderRays {
  uint64_t stop[8][64];    // [direction][bit]: the ray's last square, the square itself when the ray is empty
  int past[8][64];         // [direction][bit]: weight and count of the ray, as RAY_WEIGHT_UNIT says
  int bishop_past[64];     // [bit]: past summed over the diagonals
  int rook_past[64];       // [bit]: past summed over the ranks and files
  int centre[64];          // [bit]: centre_weight of the square
  uint64_t zone[64];       // [bit of a king]: the king's square and its neighbours
  int knight_weight[64];   // [bit]: centre weight summed over the knight's targets
  int knight_count[64];    // [bit]: number of the knight's targets
};

extern const SliderRays slider_rays;  // built at start-up from centre_weight

// The first man from bit b along direction d in occupied, or the ray's stop
// square when there is none.
inline unsigned ray_blocker(uint64_t occupied, int b, int d) {
  const uint64_t hit = (ray_sets.ray[d][b] & occupied) | slider_rays.stop[d][b];
  return static_cast<unsigned>(nearest_bit(d, hit));
}

extern const bool cpu_popcount;  // the processor has the popcnt instruction (asked once at start-up)

// Number of squares of a set by a few shifts and a multiply.
inline int portable_square_count(uint64_t set) {
  set = set - ((set >> 1) & 0x5555555555555555ULL);
  set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
  set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((set * 0x0101010101010101ULL) >> 56);
}

// Number of squares of a set. The portable x86-64 build may not assume the
// popcnt instruction (its __builtin_popcountll is a library call): it uses
// the instruction when the processor has it.
inline int square_count(uint64_t set) {
#if defined(__POPCNT__) || !defined(__x86_64__)
  return __builtin_popcountll(set);
#else
  if (!cpu_popcount) return portable_square_count(set);
  uint64_t n;
  __asm__("popcnt %1, %0" : "=r"(n) : "r"(set));
  return static_cast<int>(n);
#endif
}

// What the rays of a slider of C reach: count is the squares it may go to
// (the empty ones, and the blocker when it may take it), weight the centre
// weight of the squares it crosses, reached those squares and the blockers.
struct RayWalk {
  int count;
  int weight;
  uint64_t reached;
};

// The rays of a bishop, rook or queen (KIND) of C on bit b. A blocker may be
// taken when it is an enemy man (not a pawn, for a queen). With
// BLOCKER_WEIGHT the blocker's own centre weight counts too. The forward
// diagonals of a bishop (+9 and +11 for White) also charge a blocker in its
// own half, and one of its own pawns, the more when an enemy pawn stops it.
// Always inlined: the search binary otherwise calls the bishop's walks.
template <int C, int KIND, bool BLOCKER_WEIGHT>
__attribute__((always_inline)) inline RayWalk walk_rays(int b) {
  constexpr int first = KIND == ROOK ? 4 : 0, rays = KIND == QUEEN ? 8 : 4;
  const uint64_t self = uint64_t{1} << b;
  const uint64_t* own = men_of<C>();
  const uint64_t* enemy = men_of<-C>();
  const uint64_t others = (own[0] | enemy[0]) ^ self;
  const uint64_t barred = (own[0] ^ self) | (KIND == QUEEN ? enemy[PAWN] : 0);
  // [bit]: an enemy pawn stands in front of that square, seen from C.
  const uint64_t stopped = C == WHITE ? enemy[PAWN] >> 8 : enemy[PAWN] << 8;
  int past = KIND == BISHOP ? slider_rays.bishop_past[b]
             : KIND == ROOK ? slider_rays.rook_past[b]
                            : slider_rays.bishop_past[b] + slider_rays.rook_past[b];
  const uint64_t all = KIND == BISHOP ? ray_sets.diagonal[b]
                       : KIND == ROOK ? ray_sets.straight[b]
                                      : ray_sets.diagonal[b] | ray_sets.straight[b];
  int charge = 0;
  uint64_t beyond = 0;
  // Unrolled, every ray knows its direction and its end: ctz or clz.
#pragma GCC unroll 8
  for (int i = 0; i < rays; i++) {
    const int d = first + i;
    const unsigned t = ray_blocker(others, b, d);
    past -= slider_rays.past[d][t];
    beyond |= ray_sets.ray[d][t];
    const bool man = (others >> t) & 1;
    if (!BLOCKER_WEIGHT && man) charge += slider_rays.centre[t];
    if (KIND == BISHOP && (C == WHITE ? d % 2 == 0 : d % 2 == 1) && man) {
      if ((own[PAWN] >> t) & 1) charge += (stopped >> t) & 1 ? 8 : 4;
      if (C == WHITE ? t < 32u : t >= 32u) charge += 8;
    }
  }
  // The men among the squares reached are the blockers. Both parts of past
  // stay at or above 0: each ray took off only what lies past its own end.
  const uint64_t reached = all ^ beyond;
  const int not_taken = square_count(reached & barred);
  return {(past & (RAY_WEIGHT_UNIT - 1)) - not_taken, (past >> RAY_COUNT_BITS) - charge, reached};
}

}  // namespace zq
