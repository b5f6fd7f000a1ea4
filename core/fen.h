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

// Writes the position as FEN into out (FEN_TEXT_SIZE characters): the
// castling field from the king and rook counters, an en-passant square only
// where a pawn can take on it, the fifty-move count, and full_move as the
// move number.
constexpr int FEN_TEXT_SIZE = 100;
void write_fen(char* out, int full_move);

}  // namespace zq
