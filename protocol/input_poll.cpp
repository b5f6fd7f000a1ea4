// The CECP loop's input poll.
#include "protocol/input_poll.h"

#include "search/limits.h"
#include "protocol/held_lines.h"
#include "protocol/input.h"
#include "protocol/xboard.h"

namespace zq {

namespace {

// Waiting protocol lines: a ponder search ends on any input and leaves the
// lines to the protocol loop; any other search reads every whole line and
// drops, holds or stops by what the line asks (search_line_effect).
int protocol_input() {
  if (search_limits.ponder) return held_line_count() > 0 || input_line_ready() ? 1 : 0;
  while (input_line_ready()) {
    // A full store stops the search: its lines are acted on, then the rest.
    if (held_line_count() == HELD_LINES) return 1;
    char line[HELD_LINE_SIZE];
    // End of input: a move still comes (the loop then leaves); an analysis ends.
    if (!input_read_line(line, sizeof line)) return search_limits.analyse ? 1 : 0;
    const SearchLineEffect effect = search_line_effect(line, search_limits.analyse);
    if (effect == LINE_DROPPED) continue;
    if (effect == LINE_MOVE_NOW) return 1;
    hold_line(line);
    if (effect == LINE_HELD) continue;
    if (effect == LINE_VOIDS) held_move_void = true;
    return 1;
  }
  return 0;
}

}  // namespace

// Input is read past the deadline too: a "quit" or "force" must not wait
// for the search's extension.
int cecp_poll(bool) { return protocol_input(); }

}  // namespace zq
