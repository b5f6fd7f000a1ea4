// Zeroed blocks for the tables that probes hit all over (the evaluation
// cache, the pawn table), offered to the kernel for huge pages so that most
// probes find their address translation cached.
#pragma once

#include <cstddef>

namespace zq {

// A zeroed block of bytes aligned to a huge page, or null when memory fails.
// Released with std::free.
void* allocate_huge_zeroed(size_t bytes);

}  // namespace zq
