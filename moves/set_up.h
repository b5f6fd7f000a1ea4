// A position set up from FEN text with the rules' own test of it.
#pragma once

#include "core/fen.h"

namespace zq {

// read_fen, refusing as well a position whose side that has just moved
// stands in check. Touches no table: parse_fen (search/start_up.h) is the
// set-up that also clears them. 1 when accepted, 0 when refused (and the
// position is then as it was).
int set_up_fen(const char* text, FenCounters* counters = nullptr);

}  // namespace zq
