// The console's built-in test positions ("TEST").
#pragma once

namespace zq {

// Searches the thirteen built-in positions, each under a fixed budget.
void run_test_positions();
}  // namespace zq
