// FEN set-up. Castling rights are not flags: they follow from the move
// counters of the king and rook squares, so the castling field opens a wing
// by zeroing those counters and closes everything else by setting them to 1.
#include "core/fen.h"

#include <cstdio>
#include <cstring>

#include "core/init.h"
#include "core/position.h"

namespace zq {

namespace {

int piece_of_letter(char c) {
  switch (c) {
    case 'P': return PAWN;
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'R': return ROOK;
    case 'Q': return QUEEN;
    case 'K': return KING;
    case 'p': return -PAWN;
    case 'n': return -KNIGHT;
    case 'b': return -BISHOP;
    case 'r': return -ROOK;
    case 'q': return -QUEEN;
    case 'k': return -KING;
    default: return 0;
  }
}

// What the engine's tables can hold: one king a colour, at most 16 men a
// colour (the piece lists), no pawn on the first or last rank.
bool position_fits() {
  int kings[2] = {0, 0};
  int men[2] = {0, 0};
  for (int sq = 21; sq <= 98; sq++) {
    int code = board[sq];
    if (code == EMPTY || code == OFFBOARD) continue;
    int c = code > 0 ? 1 : 0;
    men[c]++;
    if (code == KING || code == -KING) kings[c]++;
    if ((code == PAWN || code == -PAWN) && (sq / 10 == 2 || sq / 10 == 9)) return false;
  }
  return kings[0] == 1 && kings[1] == 1 && men[0] <= 16 && men[1] <= 16 &&
         board[white_king_sq] == KING && board[black_king_sq] == -KING;
}

// An en-passant square is kept only where a capture onto it is possible: on
// the sixth rank behind a black pawn with White to move, or on the third rank
// behind a white pawn with Black to move. Anything else would let the
// generator take a man that is not a pawn.
void validate_ep_square() {
  if (ep_square == 0) return;
  bool ok = false;
  if (side == WHITE && ep_square >= A6 && ep_square <= H6)
    ok = board[ep_square] == EMPTY && board[ep_square - 10] == -PAWN;
  else if (side == BLACK && ep_square >= A3 && ep_square <= H3)
    ok = board[ep_square] == EMPTY && board[ep_square + 10] == PAWN;
  if (!ok) ep_square = 0;
}

}  // namespace

int read_fen(const char* text) {
  int accepted = 1;
  const int len = static_cast<int>(std::strlen(text));
  std::memcpy(board, empty_board, sizeof board);

  // Placement field.
  int sq = A8;
  int pos = 0;
  for (; pos < len; pos++) {
    char c = text[pos];
    if (c == '/') {
      sq -= 18;
    } else if (c >= '1' && c <= '8') {
      sq += c - '0';
    } else if (int code = piece_of_letter(c)) {
      if (on_board(sq)) {
        board[sq] = code;
        if (code == KING) white_king_sq = sq;
        if (code == -KING) black_king_sq = sq;
      }
      sq++;
    } else {
      break;
    }
  }

  // Side to move: the last 'w' or 'b' counts.
  pos++;
  for (; pos < len && (text[pos] == 'w' || text[pos] == 'b'); pos++)
    side = text[pos] == 'w' ? WHITE : BLACK;

  // Castling field.
  white_castled = black_castled = 1;
  for (int s = 21; s <= 98; s++) square_moves[s] = 1;
  pos++;
  for (; pos < len; pos++) {
    char c = text[pos];
    if (c == 'K') {
      white_castled = 0;
      square_moves[E1] = square_moves[H1] = 0;
    } else if (c == 'Q') {
      white_castled = 0;
      square_moves[E1] = square_moves[A1] = 0;
    } else if (c == 'k') {
      black_castled = 0;
      square_moves[E8] = square_moves[H8] = 0;
    } else if (c == 'q') {
      black_castled = 0;
      square_moves[E8] = square_moves[A8] = 0;
    } else if (c != '-') {
      break;
    }
  }

  // En-passant field.
  ep_square = 0;
  pos++;
  for (; pos < len; pos++) {
    char c = text[pos];
    if (c >= 'a' && c <= 'h')
      ep_square = c - 'a' + 1;
    else if (c >= '1' && c <= '8')
      ep_square += 10 * (c - '0' + 1);
    else if (c != '-')
      break;
  }

  // Tallies.
  white_pawns = black_pawns = white_pieces = black_pieces = 0;
  white_material = black_material = 0;
  for (int s = 21; s <= 98; s++) {
    int code = board[s];
    if (code == EMPTY || code == OFFBOARD || code == KING || code == -KING) continue;
    int kind = code > 0 ? code : -code;
    if (code > 0) {
      white_material += material_value[kind];
      if (kind == PAWN) white_pawns++; else white_pieces++;
    } else {
      black_material += material_value[kind];
      if (kind == PAWN) black_pawns++; else black_pieces++;
    }
  }

  if (!position_fits()) {
    // The caller says so, in its interface's words, and renews the tables.
    init_game_state();
    accepted = 0;
  }
  validate_ep_square();

  // Home squares of the minor pieces: their counters only feed make/unmake.
  // A rook on its corner does not reopen a wing the castling field closed.
  if (board[B1] == KNIGHT) square_moves[B1] = 0;
  if (board[C1] == BISHOP) square_moves[C1] = 0;
  if (board[G1] == KNIGHT) square_moves[G1] = 0;
  if (board[F1] == BISHOP) square_moves[F1] = 0;
  if (board[B8] == -KNIGHT) square_moves[B8] = 0;
  if (board[C8] == -BISHOP) square_moves[C8] = 0;
  if (board[G8] == -KNIGHT) square_moves[G8] = 0;
  if (board[F8] == -BISHOP) square_moves[F8] = 0;

  test_mode = 1;
  move_start[0] = 0;
  move_top = 0;
  max_depth = 60;
  ply = 0;
  fifty_clock = 2;
  game_ply = 0;
  compute_hash_key();
  compute_men();
  return accepted;
}

void write_fen(char* out, int full_move) {
  static constexpr char letters[] = " PNBRQK";
  char* o = out;
  for (int rank = 7; rank >= 0; rank--) {
    int blanks = 0;
    for (int file = 1; file <= 8; file++) {
      const int code = board[10 * (rank + 2) + file];
      if (code == EMPTY) {
        blanks++;
        continue;
      }
      if (blanks) *o++ = static_cast<char>('0' + blanks);
      blanks = 0;
      const char c = letters[code > 0 ? code : -code];
      *o++ = code > 0 ? c : static_cast<char>(c - 'A' + 'a');
    }
    if (blanks) *o++ = static_cast<char>('0' + blanks);
    if (rank > 0) *o++ = '/';
  }
  *o++ = ' ';
  *o++ = side == WHITE ? 'w' : 'b';
  *o++ = ' ';
  const char* castle_start = o;
  auto wing = [&](int king, int rook, int code, char c) {
    if (board[king] == code * KING && board[rook] == code * ROOK && square_moves[king] == 0 && square_moves[rook] == 0)
      *o++ = c;
  };
  wing(E1, H1, 1, 'K');
  wing(E1, A1, 1, 'Q');
  wing(E8, H8, -1, 'k');
  wing(E8, A8, -1, 'q');
  if (o == castle_start) *o++ = '-';
  *o++ = ' ';
  // The square a pawn passed, when a pawn of the side to move stands beside
  // the one that passed it.
  const int passed = ep_square ? ep_square - 10 * side : 0;
  if (passed && (board[passed - 1] == side * PAWN || board[passed + 1] == side * PAWN)) {
    *o++ = static_cast<char>('a' + ep_square % 10 - 1);
    *o++ = static_cast<char>('1' + ep_square / 10 - 2);
  } else {
    *o++ = '-';
  }
  std::snprintf(o, static_cast<size_t>(FEN_TEXT_SIZE - (o - out)), " %d %d", fifty_clock, full_move);
}

}  // namespace zq
