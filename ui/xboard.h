// The XBoard (CECP version 2) protocol loop.
#pragma once

namespace zq {

enum XboardResult {
  XBOARD_CONTINUE,  // read the next line
  XBOARD_QUIT       // "quit": leave with status 0
};

// Acts on one protocol line (a move word in it is case-changed in place).
// Leaving the program is left to the caller.
XboardResult xboard_command(char* line);

// Thinks on the current position and plays the move chosen (not while
// analysing or pondering); with pondering on, a ponder search follows.
void xboard_think();

// Speaks the protocol on standard input and output until "quit" (returns
// 0) or the end of input (returns 1).
int xboard_loop();

}  // namespace zq
