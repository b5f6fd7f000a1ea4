// The generator of the engine's random choices: the book's weighted pick
// among a position's entries, the strength limit's allowance and the
// self-play openings. SplitMix64: every seed, nearby ones included, starts
// a sequence of its own, and the same seed the same one. The Zobrist keys
// are not drawn from it: their lagged-Fibonacci generator, rand64
// (core/init.h), fixes the keys and with them every node count.
#pragma once

#include <cstdint>

namespace zq {

struct Random {
  uint64_t state;  // the seed, then one step further on for every number drawn

  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
};

}  // namespace zq
