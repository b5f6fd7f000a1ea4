// Line input on descriptor 0, shared by the console, the protocol loop and
// the search's poll. The engine keeps its own buffer instead of stdio's, so
// that the poll sees every waiting line, whether already read from the
// descriptor or not.
#pragma once

#include <cstddef>

namespace zq {

// Reads one line (without its newline or carriage return) into buf, at most
// size - 1 characters; the rest of a longer line is read and dropped.
// Returns false at end of input with nothing pending.
bool input_read_line(char* buf, size_t size);
// True when a whole line, or end of input, is waiting. Never blocks.
bool input_line_ready();
// Console poll: one key pressed at the terminal, read without waiting for a
// newline and without echo; it stays in the buffer as the first character of
// the next line. Terminal modes and descriptor flags are restored.
bool input_key_pressed();
// Drops everything buffered (for tests that restart a session).
void input_reset();

}  // namespace zq
