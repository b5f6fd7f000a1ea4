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

// Writes the FEN text of the position into out (at least 100 bytes): the
// castling field in X-FEN, a right named KQkq when its rook is the outermost
// of its wing and by the rook's file otherwise; the fifty-move count and the
// move number last.
void write_fen(char* out);

// True unless the position castles by Chess960 rules and one of its rights
// has its king or its rook off the squares of normal chess.
bool rights_as_in_normal_chess();

// The initial position with an empty record, as a new game leaves it, but
// with the keys, the tables and the settings untouched.
void setup_start_position();

}  // namespace zq
