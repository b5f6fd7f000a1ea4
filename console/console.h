// The Spanish console: banner, prompt, commands and moves.
#pragma once

#include <cstddef>

namespace zq {

// Runs the console until "Q"/"QUIT"/"EXIT" or the end of input (returns
// 1), or hands the run to the protocol that "XBOARD" or "UCI" names and
// returns what its loop returns: the exit status of the run.
int console_loop();

enum ConsoleResult {
  CONSOLE_CONTINUE,      // prompt again
  CONSOLE_QUIT,          // "Q", "QUIT", "EXIT": leave with status 1
  CONSOLE_END_OF_INPUT,  // input ended inside a dialogue: leave with status 1
  CONSOLE_XBOARD,        // "XBOARD": the protocol loop takes over
  CONSOLE_UCI            // "UCI": the UCI loop takes over
};

// Source of further lines for a command's dialogue ("N").
using LineReader = bool (*)(char* buf, size_t size);

// Acts on one console line (upper-cased in place). Leaving the program and
// entering the protocol are left to the caller.
ConsoleResult console_command(char* line, LineReader reader);

// Thinks on the current position and, when a move was chosen, plays it and
// shows the board (not after a set-up): the console's turn.
void console_think();

// Reads one line of standard input into buf (at most size - 1 characters,
// without the newline); the rest of a longer line is read and dropped.
// Returns false at end of input.
bool read_line(char* buf, size_t size);

}  // namespace zq
