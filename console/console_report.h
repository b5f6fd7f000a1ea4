// What the console prints about a search, and the search hooks it installs:
// a key stops the search, the thinking and progress lines, "Mi jugada"
// with its statistics.
#pragma once

#include "search/think.h"

namespace zq {

// The console's input poll: a key pressed before the deadline stops the
// search.
int console_poll(bool before_deadline);
// Move_list[index] as the console shows it, without a newline: the piece
// letter and squares (Pe2-e4, Pb7xa8D), a Chess960 castling by its wing
// (O-O), as the player types it. Reads the moving piece off the board: call
// it before the move.
void console_move_text(int index);
// One thinking line of row 0 of pv_table: depth, time, score in pawns,
// nodes per second and the line (in SAN with Spanish letters with
// san_thinking).
void console_thinking(int depth, int score);
// Progress line for root move slot i of the current iteration.
void console_progress(int i);
// "Mi jugada" with the move chosen (not yet made), the mate announcement
// and the statistics block; or the game-over and record-full messages.
void console_final_report(const ThinkResult& result);

extern const ThinkHooks console_hooks;  // the console's: its poll, its thinking and progress lines, its report

}  // namespace zq
