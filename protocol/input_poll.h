// The search's input polls of the console and the CECP loop: whether a
// key or a waiting line stops the search.
#pragma once

namespace zq {

// The console's input poll: a key pressed before the deadline stops the
// search.
int console_poll(bool before_deadline);
// The CECP input poll: every waiting line is read and dropped, held for the
// loop or held with a stop, as search_line_effect says; a ponder search
// stops at any waiting or held line and leaves it to the loop.
int cecp_poll(bool before_deadline);

}  // namespace zq
