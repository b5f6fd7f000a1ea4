/*
 * Keeps whole lines in a fixed ring, first in, first out: hold_line writes behind the newest and
 * take_held_line frees the oldest slot.
 */
#include "protocol/held_lines.h"

#include <cstring>

namespace zq {

bool held_move_void = false;

namespace {

char lines[HELD_LINES][HELD_LINE_SIZE];  // a ring of the held lines
int first = 0;                           // index of the oldest
int count = 0;

void copy_cut(char* to, size_t size, const char* from) {
  size_t n = std::strlen(from);
  if (n >= size) n = size - 1;
  std::memcpy(to, from, n);
  to[n] = 0;
}

}  // namespace

bool hold_line(const char* line) {
  if (count == HELD_LINES) return false;
  // With first at 62 and 3 lines held, the slot is (62 + 3) % 64 = 1.
  copy_cut(lines[(first + count) % HELD_LINES], HELD_LINE_SIZE, line);
  count++;
  return true;
}

bool take_held_line(char* buf, size_t size) {
  if (count == 0) return false;
  copy_cut(buf, size, lines[first]);
  first = (first + 1) % HELD_LINES;
  count--;
  return true;
}

int held_line_count() { return count; }

}  // namespace zq
