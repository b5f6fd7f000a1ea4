// What the UCI loop prints about a search: the "info" lines of its best
// lines, and the closing line and "bestmove" of each "go"; and the search
// hooks the loop installs.
#pragma once

#include "search/think.h"

namespace zq {

// A new "go": no "info" line has been printed for it yet.
void uci_lines_start();
// The search hooks.
// One "info" line for a new best line of an iteration.
void uci_best_line(int depth, int score);
// Line k of several (MultiPV): an "info" line numbered "multipv k".
void uci_numbered_line(int depth, int k, int score);
// A finished iteration: its "info" line, unless the last line already said
// the same depth and score.
void uci_iteration_finished(int depth, int score);
// The end of a think: only a full record has something to say.
void uci_final_report(const ThinkResult& result);
// A move the search did not search: a book file move is said as such, and
// the closing line carries the score of the move (0 for a book move).
void uci_unsearched_move(const ThinkResult& result);
// The answer of a "go": a last "info" line when the search stopped before
// its first line or its line changed since, then "bestmove" (and "ponder").
void uci_bestmove(const ThinkResult& result);

// The UCI loop's: its poll, an "info" line for every iteration (the short
// ones too) and for every line of several, its final report.
extern const ThinkHooks uci_hooks;

}  // namespace zq
