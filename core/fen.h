// Position set-up from FEN text.
#pragma once

namespace zq {

// Sets up the position of a FEN text (placement, side, castling and
// en-passant fields; the counters are not read). A position the engine
// cannot hold is refused and a new game set up in its place; nothing is
// printed. Returns 1 when the text was accepted, 0 when it was refused.
// keep_tables leaves the transposition table and the evaluation cache as
// they are (the UCI loop sets up every position of a game afresh).
int parse_fen(const char* text, bool keep_tables = false);

// The initial position with an empty record, as a new game leaves it, but
// with the keys, the tables and the settings untouched.
void setup_start_position();

}  // namespace zq
