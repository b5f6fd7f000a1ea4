// The UCI protocol loop, for the GUIs that speak UCI rather than CECP.
#pragma once

#include <cstdint>

namespace zq {

extern uint64_t uci_node_limit;   // "go nodes N": stop once this many nodes are searched, 0 for none
extern int uci_hard_deadline;     // 1 for "go movetime": the budget is never extended

// Speaks UCI on standard input and output for the rest of the run. The line
// that switched to it ("uci") is answered first.
[[noreturn]] void uci_loop();
// The search's poll in UCI mode: answers "isready", takes "stop",
// "ponderhit" and "quit", keeps other lines for after the search.
// Returns 1 when the search must stop.
int uci_poll_input();
// One "info" line for a new best line of an iteration.
void uci_report(int depth, int score);
// A finished iteration: its "info" line, unless the last line already said
// the same depth and score.
void uci_iteration_finished(int depth, int score);

}  // namespace zq
