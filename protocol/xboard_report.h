// What the CECP loop prints about a search, and the search hooks it
// installs: its thinking lines, its "move" line and the end of a think.
#pragma once

#include "search/think.h"

namespace zq {

// The "move e2e4" line of move_list[index] (flushed); a Chess960 castling
// is named by its wing ("move O-O"), as XBoard reads it for the variant.
void cecp_move_line(int index);
// One thinking line of row 0 of pv_table: depth, score, centiseconds,
// nodes and the line. With san_thinking the line is in SAN (English
// letters) and a mate score is 100000 + N for a mate in N moves, -100000 - N
// when mated.
void cecp_thinking(int depth, int score);
// The end of a think: the "move" line (not while analysing or pondering),
// the stalemate or mate result, or the record-full message.
void cecp_final_report(const ThinkResult& result);

extern const ThinkHooks cecp_hooks;  // the CECP loop's: its poll, its thinking lines, its final report

}  // namespace zq
