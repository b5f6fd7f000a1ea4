// Move-path enumeration: counts the leaves of the legal move tree.
#pragma once

#include <cstdint>

namespace zq {

// Leaf count of the legal move tree of the given depth from the current
// position, made with the engine's own generator and make/unmake.
uint64_t perft(int depth);

}  // namespace zq
