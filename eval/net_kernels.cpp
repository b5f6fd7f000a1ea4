/*
 * Adds and subtracts weight rows to bring an accumulator up to date, and turns two accumulators
 * into the raw output sum. Each path pairs an update with an output function in a NetKernels
 * table, and start-up points net_kernels at one of the tables. Callers go through that pointer or
 * a table passed to them, so both paths must return identical integers for every width.
 */
#include "eval/net_kernels.h"

#include "eval/net.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZQ_NET_AVX2 1
#endif

namespace zq {

namespace {

// acc may be the same array as from, as in a refresh's later batches: each value is read before
// its place is written.
void update_portable(int16_t* acc, const int16_t* from, const int16_t* const* add, int adds, const int16_t* const* sub,
                     int subs, int hidden) {
  for (int i = 0; i < hidden; i++) {
    int v = from[i];
    for (int a = 0; a < adds; a++) v += add[a][i];
    for (int s = 0; s < subs; s++) v -= sub[s][i];
    acc[i] = static_cast<int16_t>(v);
  }
}

inline int clipped(int v) { return v < 0 ? 0 : v > NET_FT_SCALE ? NET_FT_SCALE : v; }

int32_t output_portable(const int16_t* own, const int16_t* other, const int16_t* w, int hidden) {
  int32_t sum = 0;
  for (int i = 0; i < hidden; i++) sum += clipped(own[i]) * w[i];
  for (int i = 0; i < hidden; i++) sum += clipped(other[i]) * w[hidden + i];
  return sum;
}

#ifdef ZQ_NET_AVX2
// Sixteen values a step, the tail (a width not a multiple of 16) as the
// portable path does it.
__attribute__((target("avx2"))) void update_avx2(int16_t* acc, const int16_t* from, const int16_t* const* add,
                                                   int adds, const int16_t* const* sub, int subs, int hidden) {
  int i = 0;
  for (; i + 16 <= hidden; i += 16) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    for (int a = 0; a < adds; a++)
      v = _mm256_add_epi16(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add[a] + i)));
    for (int s = 0; s < subs; s++)
      v = _mm256_sub_epi16(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sub[s] + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i), v);
  }
  for (; i < hidden; i++) {
    int v = from[i];
    for (int a = 0; a < adds; a++) v += add[a][i];
    for (int s = 0; s < subs; s++) v -= sub[s][i];
    acc[i] = static_cast<int16_t>(v);
  }
}

__attribute__((target("avx2"))) int32_t half_avx2(const int16_t* x, const int16_t* w, int hidden) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top = _mm256_set1_epi16(NET_FT_SCALE);
  __m256i sum = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= hidden; i += 16) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
    v = _mm256_min_epi16(_mm256_max_epi16(v, zero), top);
    // Multiplies sixteen pairs and adds neighbours into eight 32-bit lanes; with v at most 255 a
    // pair stays within about 16.7 million.
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i))));
  }
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  // 0x4E swaps the 64-bit halves and 0xB1 the neighbouring lanes, so the lowest lane ends up with
  // the whole sum.
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
  int32_t total = _mm_cvtsi128_si32(s);
  for (; i < hidden; i++) total += clipped(x[i]) * w[i];
  return total;
}

__attribute__((target("avx2"))) int32_t output_avx2(const int16_t* own, const int16_t* other, const int16_t* w,
                                                      int hidden) {
  return half_avx2(own, w, hidden) + half_avx2(other, w + hidden, hidden);
}
#endif

}  // namespace

const NetKernels portable_net_kernels = {update_portable, output_portable, "portable"};
#ifdef ZQ_NET_AVX2
const NetKernels avx2_net_kernels = {update_avx2, output_avx2, "avx2"};
bool avx2_supported() {
  __builtin_cpu_init();  // may run before the library's own constructors
  return __builtin_cpu_supports("avx2");
}
#else
const NetKernels avx2_net_kernels = portable_net_kernels;
bool avx2_supported() { return false; }
#endif

// Set during dynamic initialisation, so another file's static initialiser may still find it null.
const NetKernels* net_kernels = avx2_supported() ? &avx2_net_kernels : &portable_net_kernels;

}  // namespace zq
