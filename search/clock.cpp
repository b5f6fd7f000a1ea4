#include "search/clock.h"

#include <chrono>

namespace zq {

int64_t now_ms() {
  // Monotonic: a wall-clock step or a wrap of a 32-bit count can neither
  // end a search at once nor let it run forever.
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace zq
