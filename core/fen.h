// Position set-up from FEN text.
#pragma once

namespace zq {

// Sets up the position of a FEN text (placement, side, castling and
// en-passant fields; the counters are not read). A position the engine
// cannot hold is refused with "tellusererror Illegal position" and a new game.
// Returns 1 when the text was accepted, 0 when it was refused.
int parse_fen(const char* text);

}  // namespace zq
