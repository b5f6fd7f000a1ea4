// What the console and the CECP loop print around a search besides the
// thinking lines: the console's progress line, and the end of a think in
// each form (the move, mate or stalemate, a full record).
#pragma once

#include "search/think.h"

namespace zq {

// Console progress line for root move slot i of the current iteration.
void console_progress(int i);
// Console: "Mi jugada" with the move chosen (not yet made), the mate
// announcement and the statistics block; or the game-over and record-full
// messages.
void console_final_report(const ThinkResult& result);
// CECP: the "move" line (not while analysing or pondering), the stalemate
// result, or the record-full message.
void cecp_final_report(const ThinkResult& result);

}  // namespace zq
