#include "moves/set_up.h"

#include "core/position.h"
#include "moves/attacks.h"

namespace zq {

namespace {

// The side that has just moved cannot be in check.
bool mover_not_in_check() { return !is_attacked(side == WHITE ? black_king_sq : white_king_sq, side); }

}  // namespace

int set_up_fen(const char* text, FenCounters* counters) { return read_fen(text, counters, mover_not_in_check); }

}  // namespace zq
