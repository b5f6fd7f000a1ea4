// Position set-up from FEN text.
#pragma once

namespace zq {

// The counters of a FEN text: the half-move clock and the move number.
struct FenCounters {
  int fifty = 0;      // half-moves since the last capture or pawn move
  int full_move = 1;  // number of the move to play (a 0 in the text reads as 1)
};

// Sets up the position of a FEN text: placement, side, castling and
// en-passant fields, and either both counters or none (four fields, as EPD
// gives a position, read as 0 and 1). The text is read strictly: eight
// ranks of eight squares, "w" or "b", "-" or castling letters (K, Q, k, q
// or a rook's file), "-" or a square of the third rank with Black to move
// or of the sixth with White to move, counters as whole numbers. A text
// that is not such a FEN, a position the engine cannot hold, or one that
// acceptable (when given) turns down is refused and changes nothing;
// nothing is printed. The counters read go to *counters when it is given;
// the position itself starts with fifty_clock 2 and an empty record.
// Returns 1 when the text was accepted, 0 when it was refused. The tables
// are the caller's: parse_fen (search/start_up.h) is the set-up with them.
int read_fen(const char* text, FenCounters* counters = nullptr, bool (*acceptable)() = nullptr);

// Writes the position as FEN into out (FEN_TEXT_SIZE characters): the
// castling field from the king and rook counters (under Chess960 rules in
// X-FEN: K or Q for the outermost rook of a wing, else the rook's file), an
// en-passant square only where a pawn can take on it, the fifty-move count,
// and full_move as the move number.
constexpr int FEN_TEXT_SIZE = 100;
void write_fen(char* out, int full_move);

// True unless the position castles by Chess960 rules and one of its rights
// has its king or its rook off the squares of normal chess.
bool rights_as_in_normal_chess();

}  // namespace zq
