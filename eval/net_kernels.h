// The integer arithmetic of the net, twice: a portable path and one for
// processors with AVX2, chosen once at start-up. Both give the same
// integers (the sums never overflow: parse_net refuses a net where they
// could).
#pragma once

#include <cstdint>

namespace zq {

struct NetKernels {
  // acc = from + the rows of add - the rows of sub, hidden int16 values each.
  void (*update)(int16_t* acc, const int16_t* from, const int16_t* const* add, int adds, const int16_t* const* sub,
                 int subs, int hidden);
  // The output layer's sum without its bias: clamp(own, 0, 255) . w[0, hidden)
  // + clamp(other, 0, 255) . w[hidden, 2 hidden).
  int32_t (*output)(const int16_t* own, const int16_t* other, const int16_t* w, int hidden);
  const char* name;  // "portable" or "avx2"
};

extern const NetKernels portable_net_kernels;
// The AVX2 path; where the compiler cannot build it, the portable one.
extern const NetKernels avx2_net_kernels;
// True when this processor runs avx2_net_kernels.
bool avx2_supported();
// The kernels in force: avx2_net_kernels where the processor has AVX2.
extern const NetKernels* net_kernels;

}  // namespace zq
