// The Spanish console: banner, prompt, commands and moves.
#pragma once

#include <cstddef>

namespace zq {

// Runs the console until "Q"/"QUIT"/"EXIT", end of input or "XBOARD".
[[noreturn]] void console_loop();

// Reads one line of standard input into buf (at most size - 1 characters,
// without the newline); the rest of a longer line is read and dropped.
// Returns false at end of input.
bool read_line(char* buf, size_t size);

}  // namespace zq
