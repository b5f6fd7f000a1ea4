// The time-control memory and the search's input polls of the console and
// the CECP loop.
#include "ui/clock.h"

#include <cstdio>
#include <cstring>

#include "core/position.h"
#include "ui/input.h"

namespace zq {

int level_mps = 0;
int protocol_mps = 0;
int protocol_increment_ms = 0;
int own_time_cs = 0;
int opponent_time_ms = 0;
int protocol_move_time_ms = 0;
int debug_budget = 0;

void reset_time_control() {
  level_mps = protocol_mps = protocol_increment_ms = own_time_cs = opponent_time_ms = protocol_move_time_ms = 0;
}

namespace {

constexpr size_t POLL_LINE = 256;

// A waiting protocol line: a ponder search ends on any input and leaves the
// line to the protocol loop; any other search reads it and stops only for
// "exit" or "?", the rest being dropped.
int protocol_input() {
  if (!input_line_ready()) return 0;
  if (pondering) return 1;
  char line[POLL_LINE];
  if (!input_read_line(line, sizeof line)) return 0;  // end of input: the loop sees it after the move
  char word[POLL_LINE];
  if (std::sscanf(line, "%255s", word) != 1) return 0;
  return !std::strcmp(word, "?") || !std::strcmp(word, "exit") ? 1 : 0;
}

}  // namespace

int console_poll(bool before_deadline) { return before_deadline && input_key_pressed() ? 1 : 0; }

int cecp_poll(bool before_deadline) {
  if (before_deadline) return protocol_input();
  // A ponder search past its deadline still ends at the opponent's move:
  // the engine's own clock is running.
  return pondering && input_line_ready() ? 1 : 0;
}

}  // namespace zq
