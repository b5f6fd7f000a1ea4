// The XBoard (CECP version 2) protocol loop.
#pragma once

#include "notation/move_text.h"

namespace zq {

extern int offer_chess960;  // 1 with --chess960: the feature line offers fischerandom among the variants

enum XboardResult {
  XBOARD_CONTINUE,  // read the next line
  XBOARD_QUIT       // "quit": leave with status 0
};

// Acts on one protocol line (a move word in it is case-changed in place).
// Leaving the program is left to the caller.
XboardResult xboard_command(char* line);

// A move text refused: the full record ("tellusererror"), the king left in
// check (in Spanish, as the console says it); an unreadable text says
// nothing.
void cecp_move_refusal(const MoveTextResult& result);

// What a line that arrives during a normal or analysis search does to it.
enum SearchLineEffect {
  LINE_DROPPED,   // needs nothing done ("." and the other ignored words)
  LINE_MOVE_NOW,  // "?": the search stops and its move is played
  LINE_HELD,      // held for the loop; the search goes on
  LINE_STOPS,     // held; the search stops (its move, if any, is played): "exit", any line in analysis
  LINE_VOIDS,     // held; the search stops and its move is not played: "new", "force", "quit", ...
};
SearchLineEffect search_line_effect(const char* line, bool analysing);

// Thinks on the current position and plays the move chosen (not while
// analysing or pondering); with pondering on, a ponder search follows.
void xboard_think();

// Speaks the protocol on standard input and output until "quit" (returns
// 0) or the end of input (returns 1).
int xboard_loop();

}  // namespace zq
