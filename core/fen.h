// Position set-up from FEN text.
#pragma once

namespace zq {

// Sets up the position of a FEN text (placement, side, castling and
// en-passant fields; the counters are not read). A position the engine
// cannot hold is refused and a new game's state set up in its place;
// nothing is printed. Returns 1 when the text was accepted, 0 when it was
// refused. The tables are the caller's: parse_fen (search/start_up.h) is
// the set-up with them.
int read_fen(const char* text);

// Writes the position as FEN text (placement, side, castling and en-passant
// fields, the counters as 0 and 1) into out, which holds at least 100 bytes.
void write_fen(char* out);

}  // namespace zq
