// The search's input polls of the console and the CECP loop: whether a
// key or a waiting line stops the search.
#pragma once

namespace zq {

// The console's input poll: a key pressed before the deadline stops the
// search.
int console_poll(bool before_deadline);
// The CECP input poll: before the deadline a waiting line is read ("?" and
// "exit" stop, the rest is dropped) or, pondering, left to the loop and
// stops; past it, only a ponder search stops at a waiting line.
int cecp_poll(bool before_deadline);

}  // namespace zq
