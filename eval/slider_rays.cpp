// The slider ray tables, built from the square geometry and centre_weight.
#include "eval/slider_rays.h"

#include "core/position.h"
#include "core/ray_sets.h"
#include "eval/tables.h"

namespace zq {

namespace {

SliderRays make_slider_rays() {
  SliderRays r{};
  for (int b = 0; b < 64; b++) {
    const int sq = square_bits.square[b];
    r.centre[b] = centre_weight[sq];
    for (int d = 0; d < RAY_DIRECTIONS; d++) {
      r.stop[d][b] = uint64_t{1} << b;
      for (int t = sq + ray_dirs[d]; square_bits.bit[t] >= 0; t += ray_dirs[d]) {
        r.stop[d][b] = square_set(t);
        r.past[d][b] += RAY_WEIGHT_UNIT * centre_weight[t] + 1;
      }
      (d < 4 ? r.bishop_past : r.rook_past)[b] += r.past[d][b];
    }
    r.zone[b] = ray_sets.king[b] | uint64_t{1} << b;
    for (int j : knight_jumps) {
      const int t = sq + j;
      if (square_bits.bit[t] < 0) continue;
      r.knight_weight[b] += centre_weight[t];
      r.knight_count[b]++;
    }
  }
  return r;
}

}  // namespace

namespace {

bool has_popcount() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

}  // namespace

const bool cpu_popcount = has_popcount();

// centre_weight is a constant table, filled before any start-up code runs.
const SliderRays slider_rays = make_slider_rays();

}  // namespace zq
