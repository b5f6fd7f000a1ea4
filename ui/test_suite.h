// The built-in test positions ("TEST") and auto-play ("AUTO").
#pragma once

namespace zq {

// Searches the thirteen built-in positions, each under a fixed budget.
void run_test_suite();
// The engine plays thirty half-moves from the current position.
void auto_play();

}  // namespace zq
