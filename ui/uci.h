// The UCI protocol loop, for the GUIs that speak UCI rather than CECP.
#pragma once

#include <cstdint>

#include "search/think.h"

namespace zq {

constexpr int HASH_DEFAULT_MB = 256;  // the Hash option's default, megabytes
constexpr int HASH_MAX_MB = 4096;     // the largest table the Hash option and --hash accept, megabytes

extern int uci_hard_deadline;     // 1 for "go movetime": the budget is never extended

// Speaks UCI on standard input and output for the rest of the run. The line
// that switched to it ("uci") is answered first.
[[noreturn]] void uci_loop();
// The search hooks of the UCI loop.
// The input poll: answers "isready", takes "stop", "ponderhit" and "quit",
// keeps other lines for after the search; also ends a "go nodes" or "go
// movetime" search. Returns 1 when the search must stop.
int uci_poll(bool before_deadline);
// One "info" line for a new best line of an iteration.
void uci_best_line(int depth, int score);
// Line k of several (MultiPV): an "info" line numbered "multipv k".
void uci_numbered_line(int depth, int k, int score);
// A finished iteration: its "info" line, unless the last line already said
// the same depth and score.
void uci_iteration_finished(int depth, int score);
// The end of a think: only a full record has something to say.
void uci_final_report(const ThinkResult& result);

}  // namespace zq
