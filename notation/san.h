// Standard algebraic notation (SAN): writing a generated move as players and
// PGN files write it, and reading what they type or store.
#pragma once

namespace zq {

// The piece letters of a notation. English is PGN's (K Q R B N); Spanish is
// the console's (R rey, D dama, T torre, A alfil, C caballo), which also
// reads the English letters that name nothing else in it (K, Q, B, N).
enum SanLetters { SAN_ENGLISH, SAN_SPANISH };

enum SanStatus {
  SAN_FOUND,            // one legal move matches; its index is in the result
  SAN_UNREADABLE,       // the text is not a move in the notation
  SAN_NO_SUCH_MOVE,     // no man of the side to move can make it
  SAN_KING_IN_CHECK,    // the moves it names would leave the mover's king attacked
  SAN_AMBIGUOUS,        // more than one legal move matches
  SAN_NO_PROMOTION,     // a pawn reaches the last rank and the text names no piece
};

constexpr int SAN_MAX_CANDIDATES = 10;  // from-squares a refusal lists
constexpr int SAN_TEXT_SIZE = 12;       // room a written move needs, with its terminator

// What read_san found.
struct SanResult {
  SanStatus status;
  int index;        // SAN_FOUND: move_list index of the move, at the current ply
  int piece;        // kind the text names (PAWN for a pawn move), 0 when unreadable
  int to;           // its arrival square, 0 for a castling or unreadable text
  int candidates;   // SAN_AMBIGUOUS: how many legal moves match
  int from[SAN_MAX_CANDIDATES];  // ... their from-squares
  int king_square;  // SAN_KING_IN_CHECK: where the mover's king would stand attacked
  explicit operator bool() const { return status == SAN_FOUND; }
};

// Generates the moves of the current ply and finds the legal move text names.
// The position is left as it was (the move is not made); the move list of
// the ply holds the moves. Marks (+, #, !, ?), a missing or extra check sign,
// "e8Q", "e8(Q)", "0-0", "e.p." and an "x" or "-" between the squares are
// read; a name that fits several legal moves or none is refused.
SanResult read_san(const char* text, SanLetters letters);

// Writes move_list[index] of the current ply (generated there and legal) in
// SAN: piece letter, the file, rank or both of the from-square where another
// man of the kind could go there too, x for a capture, =Q, and + or #.
// out needs SAN_TEXT_SIZE characters.
void write_san(int index, SanLetters letters, char* out);

// The letter of a piece kind (KNIGHT..KING) in the notation.
char san_piece_letter(int kind, SanLetters letters);

// 1 when move_list[index], generated at the current ply, leaves the mover's
// king safe (it is made and taken back).
int is_legal_move(int index);

}  // namespace zq
