// Placeholder clock until the search's clock lands.
#include "ui/clock.h"

#include <chrono>

namespace zq {

int level_mps = 0;
int protocol_mps = 0;
int protocol_increment_ms = 0;
int own_time_cs = 0;
int opponent_time_ms = 0;

int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void reset_time_control() {
  level_mps = protocol_mps = protocol_increment_ms = own_time_cs = opponent_time_ms = 0;
}

int poll_interrupt() { return 0; }

}  // namespace zq
