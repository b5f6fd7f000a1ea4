// The monotonic clock that times the search.
#pragma once

#include <cstdint>

namespace zq {

// Milliseconds of a monotonic clock.
int64_t now_ms();

}  // namespace zq
