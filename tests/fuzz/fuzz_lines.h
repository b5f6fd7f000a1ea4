// Feeding fuzz data to the engine's command loops line by line.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "search/think.h"

namespace zq_fuzz {

// The input the engine's dialogues read from: the lines of one fuzz input.
struct LineSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};
inline LineSource lines;

// Reads the next line of the fuzz input; false at its end.
inline bool next_line(char* buf, size_t size) {
  if (lines.pos >= lines.size) return false;
  size_t n = 0;
  while (lines.pos < lines.size) {
    char c = static_cast<char>(lines.data[lines.pos++]);
    if (c == '\n') break;
    if (n + 1 < size) buf[n++] = c;
  }
  buf[n] = 0;
  return true;
}

// Searches stay tiny (a position full of queens can keep even a two-ply
// search busy for minutes: a budget of a millisecond bounds it too, and this
// build looks at the clock every few hundred nodes), the engine's output goes
// nowhere, and descriptor 0 is an open pipe with nothing in it, so the
// search's poll finds no key and no end of input.
inline void quiet_engine() {
  static bool done = false;
  if (done) return;
  done = true;
  zq::search_depth_cap = 2;
  zq::search_time_cap_ms = 1;
  if (!std::freopen("/dev/null", "w", stdout)) std::perror("freopen");
  int fds[2];
  if (pipe(fds) == 0) dup2(fds[0], 0);
}

}  // namespace zq_fuzz
