// The search's input polls of the console and the CECP loop.
#include "ui/input_poll.h"

#include "search/limits.h"
#include "ui/input.h"
#include "ui/words.h"

namespace zq {

namespace {

constexpr size_t POLL_LINE = 256;

// A waiting protocol line: a ponder search ends on any input and leaves the
// line to the protocol loop; any other search reads it and stops only for
// "exit" or "?", the rest being dropped.
int protocol_input() {
  if (!input_line_ready()) return 0;
  if (search_limits.ponder) return 1;
  char line[POLL_LINE];
  if (!input_read_line(line, sizeof line)) return 0;  // end of input: the loop sees it after the move
  char word[POLL_LINE];
  const char* p = line;
  if (!next_word(&p, word, sizeof word)) return 0;
  return is_word(word, "?") || is_word(word, "exit") ? 1 : 0;
}

}  // namespace

int console_poll(bool before_deadline) { return before_deadline && input_key_pressed() ? 1 : 0; }

int cecp_poll(bool before_deadline) {
  if (before_deadline) return protocol_input();
  // A ponder search past its deadline still ends at the opponent's move:
  // the engine's own clock is running.
  return search_limits.ponder && input_line_ready() ? 1 : 0;
}

}  // namespace zq
