// The CECP loop's input poll: whether a waiting line stops the search.
#pragma once

namespace zq {

// The CECP input poll: every waiting line is read and dropped, held for the
// loop or held with a stop, as search_line_effect says; a ponder search
// stops at any waiting or held line and leaves it to the loop.
int cecp_poll(bool before_deadline);

}  // namespace zq
