// Placeholder until the test run lands.
#include "ui/test_suite.h"

#include "core/position.h"
#include "search/think.h"

namespace zq {

void run_test_suite() {}

void auto_play() {
  force_mode = 0;
  for (int i = 0; i < 30; i++) think();
}

}  // namespace zq
