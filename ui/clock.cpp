// The time-control memory and the search's poll of the clock and the input.
#include "ui/clock.h"

#include <cstdio>
#include <cstring>

#include "core/position.h"
#include "search/clock.h"
#include "search/think.h"
#include "search/time_budget.h"
#include "ui/input.h"
#include "ui/uci.h"

namespace zq {

int level_mps = 0;
int protocol_mps = 0;
int protocol_increment_ms = 0;
int own_time_cs = 0;
int opponent_time_ms = 0;

void reset_time_control() {
  level_mps = protocol_mps = protocol_increment_ms = own_time_cs = opponent_time_ms = 0;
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

int deadline_rules(int64_t now) {
  return deadline_stop(now, deadline_ms, time_limit_ms, pondering != 0, moves_to_go, first_root_move != 0,
                       unstable_best_move != 0)
             ? 1
             : 0;
}

}  // namespace

int poll_interrupt() {
  if (bench_mode) return 0;
  const int64_t now = now_ms();
  if (uci_mode) {
    if (uci_poll_input()) return 1;
    return now < deadline_ms ? 0 : deadline_rules(now);
  }
  if (now < deadline_ms) {
    if (xboard_mode) return protocol_input();
    return input_key_pressed() ? 1 : 0;
  }
  // A ponder search past its deadline still ends at the opponent's move:
  // the engine's own clock is running.
  if (xboard_mode && pondering && input_line_ready()) return 1;
  return deadline_rules(now);
}

}  // namespace zq
