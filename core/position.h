// The game state: the 10x12 mailbox board, piece codes, the move and undo
// records, and every global that describes the position. The settings of
// the game played through an interface are in core/game_settings.h.
//
// Squares: index = 10 * (rank + 1) + file, file 1..8 for a..h, so a1 = 21,
// h1 = 28, a8 = 91, h8 = 98. Rows 0, 1, 10, 11 and columns 0 and 9 are the
// border and always hold OFFBOARD, which stops every ray and knight jump.
// Piece codes are positive for White, negated for Black; tables indexed by
// kind use the absolute code.
//
// Every search thread owns its own position, move list and undo records:
// those globals are __thread (constant-initialised thread-locals, read
// without the initialisation call a C++ thread_local costs across files).
#pragma once

#include <cstdint>

namespace zq {

static_assert(sizeof(int) == 4, "the engine counts in 32-bit ints");

// Piece codes.
constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;
constexpr int OFFBOARD = 100;

// Colours.
constexpr int WHITE = 1;
constexpr int BLACK = -1;
constexpr int NO_SIDE = 2;  // engine_side when the engine plays neither colour

// Capacities.
constexpr int MAX_PLY = 64;              // search plies 0..63
// The depth limit of a search none was asked for, and the deepest one may
// ask ("sd", "go depth", the console's "Ply:", the tools' depths).
constexpr int DEEPEST_ITERATION = 60;
constexpr int MOVE_LIST_SIZE = 3000;     // moves in flight over all plies
constexpr int MOVE_LIST_SLACK = 1024;    // room for one more position's moves past the nominal capacity
constexpr int GAME_HISTORY_SIZE = 2048;  // made moves, game record plus search line
// The interface accepts no move once the record holds this many: what is left
// of undo_stack is kept for the search line (a move and a null move per ply).
constexpr int GAME_RECORD_LIMIT = GAME_HISTORY_SIZE - 2 * MAX_PLY - 16;

// Squares by name.
enum Square : int {
  A1 = 21, B1, C1, D1, E1, F1, G1, H1,
  A2 = 31, B2, C2, D2, E2, F2, G2, H2,
  A3 = 41, B3, C3, D3, E3, F3, G3, H3,
  A4 = 51, B4, C4, D4, E4, F4, G4, H4,
  A5 = 61, B5, C5, D5, E5, F5, G5, H5,
  A6 = 71, B6, C6, D6, E6, F6, G6, H6,
  A7 = 81, B7, C7, D7, E7, F7, G7, H7,
  A8 = 91, B8, C8, D8, E8, F8, G8, H8
};

// Castling kinds of a move.
constexpr int CASTLE_NONE = 0;
constexpr int CASTLE_KING_SIDE = 1;
constexpr int CASTLE_QUEEN_SIDE = 2;

// A generated move, as the generators append it to move_list.
struct Move {
  int from;        // square the man leaves (the king's square for castling)
  int to;          // square it arrives on (g1, c1, g8, c8 for castling)
  int captured;    // kind of the captured man, 0 if none, 1 for en passant
  int promotion;   // kind the pawn becomes (5, 4, 3, 2), 0 if none
  int castling;    // CASTLE_NONE, CASTLE_KING_SIDE or CASTLE_QUEEN_SIDE
  int ep_capture;  // square of the pawn taken en passant, 0 otherwise
  int score;       // ordering score given at generation
};
static_assert(sizeof(Move) == 28, "Move is seven ints");

// What make_move pushes so that unmake_move can restore the position.
// The move's fields come in Move's order, so that make_move copies them as
// one block.
struct UndoRec {
  uint64_t hash;   // hash_key before the move
  int fifty;       // fifty_clock before the move
  int ep_square;   // ep_square before the move
  int from;
  int to;
  int captured;
  int promotion;
  int castling;
  int ep_capture;
};
static_assert(sizeof(UndoRec) == 40, "UndoRec is 40 bytes");

// ---------------------------------------------------------------------------
// Value tables, indexed by piece kind 0..6.
inline constexpr int material_value[7] = {0, 100, 320, 330, 520, 990, 2000};  // tallies and ordering
inline constexpr int piece_value[7] = {0, 100, 400, 400, 600, 1200, 5000};     // exchanges

// Each side's material in the initial position.
constexpr int START_MATERIAL = 8 * material_value[PAWN] + 2 * material_value[KNIGHT] +
                               2 * material_value[BISHOP] + 2 * material_value[ROOK] + material_value[QUEEN];
static_assert(START_MATERIAL == 4130, "starting material");

// ---------------------------------------------------------------------------
// The position.
extern __thread int board[120];            // piece code of every mailbox square; border holds OFFBOARD
extern __thread int side;                  // side to move: +1 White, -1 Black
extern __thread int white_king_sq;         // square of the white king
extern __thread int black_king_sq;         // square of the black king
extern __thread int ep_square;             // square a pawn just passed with a double step, else 0
extern __thread int fifty_clock;           // half-moves since the last capture or pawn move
extern __thread int game_ply;              // moves made since set-up; next free undo_stack slot
extern __thread int ply;                   // distance from the search root
extern __thread int square_moves[99];      // per square 0..98: moves on the record that started or ended there
extern __thread unsigned char white_castled;  // 1 once White castled (or can no longer, after a FEN)
extern __thread unsigned char black_castled;  // the same for Black
extern __thread int white_pawns;           // white pawn count
extern __thread int black_pawns;           // black pawn count
extern __thread int white_pieces;          // white knights, bishops, rooks and queens
extern __thread int black_pieces;          // black knights, bishops, rooks and queens
extern __thread int white_material;        // sum of material_value over White's men, king excluded
extern __thread int black_material;        // the same for Black
extern __thread uint64_t hash_key;         // Zobrist key of board, side and ep_square
extern __thread int chess960;              // 1 when the position castles by Chess960 rules (castling coded king takes own rook)
// [0 White, 1 Black][CASTLE_KING_SIDE - 1 or CASTLE_QUEEN_SIDE - 1]: square
// of the rook that castles on that wing under Chess960 rules, 0 for none;
// the counters of square_moves still say whether the right is alive.
extern __thread int castle_rook[2][2];
// [0 White, 1 Black][kind 1..6]: set of the squares (see square_bit) of that
// colour's men of that kind; [c][0] holds all of that colour's men. Kept by
// make and unmake, so that the generators visit the men without a board scan.
extern __thread uint64_t men[2][7];

// The position globals above as one value, for a thread or a tool that
// hands a position over or comes back to one. save_position and
// restore_position are the one place that lists them: a new position global
// is added to the struct and to those two.
struct PositionState {
  int board[120];
  int side, white_king_sq, black_king_sq, ep_square, fifty_clock, game_ply, ply;
  int square_moves[99];
  unsigned char white_castled, black_castled;
  int white_pawns, black_pawns, white_pieces, black_pieces, white_material, black_material;
  uint64_t hash_key;
  int chess960;
  int castle_rook[2][2];
  uint64_t men[2][7];
};
// Copies the position globals into *s (the game record, undo_stack, is not
// part of it: a caller that needs it copies game_ply entries of it).
void save_position(PositionState* s);
// Sets the position globals from s.
void restore_position(const PositionState& s);
// The initial position with an empty record and an empty move stack, as a
// new game leaves it, but with the keys, the tables and the settings
// untouched: the one place that writes the start of a game.
void setup_start_position();

// Move stack.
extern __thread Move move_list[MOVE_LIST_SIZE + MOVE_LIST_SLACK];  // moves of every search ply, stacked
extern __thread int move_start[MAX_PLY + 1];  // [ply]: first move_list index of that ply's moves
extern __thread int move_top;                 // next free move_list slot while generating
extern __thread UndoRec undo_stack[GAME_HISTORY_SIZE];  // [game_ply at make time]: undo record of that move

// Square sets: one bit per playing square, bit 8 * rank + file (a1 = bit 0,
// h1 = bit 7, h8 = bit 63), so that rising bits follow rising squares.
struct SquareBits {
  signed char bit[120];      // [mailbox square]: its bit, -1 off the board
  unsigned char square[64];  // [bit]: its mailbox square
};
constexpr SquareBits make_square_bits() {
  SquareBits t{};
  for (int sq = 0; sq < 120; sq++) t.bit[sq] = -1;
  for (int b = 0; b < 64; b++) {
    const int sq = 10 * (b / 8 + 2) + b % 8 + 1;
    t.bit[sq] = static_cast<signed char>(b);
    t.square[b] = static_cast<unsigned char>(sq);
  }
  return t;
}
inline constexpr SquareBits square_bits = make_square_bits();

inline int square_bit(int sq) { return square_bits.bit[sq]; }
inline uint64_t square_set(int sq) { return uint64_t{1} << square_bits.bit[sq]; }
// Lowest and highest square of a set that is not empty.
inline int lowest_square(uint64_t set) { return square_bits.square[__builtin_ctzll(set)]; }
inline int highest_square(uint64_t set) { return square_bits.square[63 - __builtin_clzll(set)]; }

// Rebuilds men from the board, after a set-up.
void compute_men();

// Text name of a square ("e4"), or "--" off the 64 playing squares. Returns a
// pointer to one of two static buffers used in turn.
const char* square_name(int sq);

// True for the 64 playing squares.
inline bool on_board(int sq) {
  return sq >= 21 && sq <= 98 && sq % 10 >= 1 && sq % 10 <= 8;
}

// Debug builds: recount the key, tallies, king squares and men from the board
// and abort with a report if they disagree with the incremental values.
void verify_position(const char* where);

}  // namespace zq
