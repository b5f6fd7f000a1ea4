// FEN set-up. Castling rights are not flags: they follow from the move
// counters of the king and rook squares, so the castling field opens a wing
// by zeroing those counters and closes everything else by setting them to 1.
#include "core/fen.h"

#include <cstdio>
#include <cstring>

#include "core/game_settings.h"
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

bool castling_letter(char c) {
  return c == '-' || c == 'K' || c == 'Q' || c == 'k' || c == 'q' || (c >= 'A' && c <= 'H') ||
         (c >= 'a' && c <= 'h');
}

// The rook a right of colour c (0 White, 1 Black) names: for K and Q the
// outermost rook of its own rank on that wing, for a file letter the rook
// of that file. Sets wing (0 king side, 1 queen side); 0 when there is none.
int right_rook(char letter, int c, int& wing) {
  const int home_rank = c == 0 ? 20 : 90;
  const int king = c == 0 ? white_king_sq : black_king_sq;
  if (king / 10 * 10 != home_rank) return 0;
  const int rook = c == 0 ? ROOK : -ROOK;
  const char upper = c == 0 ? letter : static_cast<char>(letter - 'a' + 'A');
  if (upper == 'K' || upper == 'Q') {
    wing = upper == 'K' ? 0 : 1;
    const int step = wing == 0 ? -1 : 1;
    for (int sq = home_rank + (wing == 0 ? 8 : 1); sq != king; sq += step)
      if (board[sq] == rook) return sq;
    return 0;
  }
  const int sq = home_rank + upper - 'A' + 1;
  if (board[sq] != rook || sq == king) return 0;
  wing = sq > king ? 0 : 1;
  return sq;
}

int colour_of_letter(char c) { return c >= 'a' && c <= 'z' ? 1 : 0; }

// A castling field that names files, or a right whose king or rook stands
// off the classical squares, describes a Chess960 position.
bool chess960_rights(const char* field, int n) {
  for (int i = 0; i < n; i++) {
    const char c = field[i];
    if (c == '-') continue;
    if (c != 'K' && c != 'Q' && c != 'k' && c != 'q') return true;
    const int colour = colour_of_letter(c);
    int wing = 0;
    const int rook = right_rook(c, colour, wing);
    if (rook == 0) continue;
    const int king = colour == 0 ? white_king_sq : black_king_sq;
    const int base = colour == 0 ? 20 : 90;
    if (king != base + 5 || rook != base + (wing == 0 ? 8 : 1)) return true;
  }
  return false;
}

// Normal chess: K and Q (or the files of the corners, H and A) open the
// wings of the classical squares; other files name no right of this game.
void open_classic_rights(const char* field, int n) {
  for (int i = 0; i < n; i++) {
    char c = field[i];
    if (c == 'H' || c == 'A' || c == 'h' || c == 'a') c = c == 'H' ? 'K' : c == 'A' ? 'Q' : c == 'h' ? 'k' : 'q';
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
    }
  }
}

void open_chess960_rights(const char* field, int n) {
  for (auto& colour : castle_rook) colour[0] = colour[1] = 0;
  for (int i = 0; i < n; i++) {
    const char c = field[i];
    if (c == '-') continue;
    const int colour = colour_of_letter(c);
    int wing = 0;
    const int rook = right_rook(c, colour, wing);
    if (rook == 0) continue;
    castle_rook[colour][wing] = rook;
    square_moves[rook] = 0;
    square_moves[colour == 0 ? white_king_sq : black_king_sq] = 0;
    (colour == 0 ? white_castled : black_castled) = 0;
  }
}

}  // namespace

namespace {

// The fields of a FEN text, split at blanks.
struct FenFields {
  const char* text[7];
  int length[7];
  int count;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits text into its fields; false for more than six.
bool split_fields(const char* text, FenFields* f) {
  f->count = 0;
  for (const char* p = text; *p;) {
    if (is_blank(*p)) {
      p++;
      continue;
    }
    if (f->count == 6) return false;
    const char* start = p;
    while (*p && !is_blank(*p)) p++;
    f->text[f->count] = start;
    f->length[f->count] = static_cast<int>(p - start);
    f->count++;
  }
  return true;
}

// Eight ranks of eight squares, men and runs of empty squares.
bool placement_well_formed(const char* s, int n) {
  int ranks = 1, squares = 0;
  bool last_was_digit = false;
  for (int i = 0; i < n; i++) {
    const char c = s[i];
    if (c == '/') {
      if (squares != 8) return false;
      ranks++;
      squares = 0;
      last_was_digit = false;
    } else if (c >= '1' && c <= '8') {
      if (last_was_digit) return false;
      squares += c - '0';
      last_was_digit = true;
    } else if (piece_of_letter(c)) {
      squares++;
      last_was_digit = false;
    } else {
      return false;
    }
    if (squares > 8) return false;
  }
  return ranks == 8 && squares == 8;
}

// "-", or letters that each name a right: K Q k q or a rook's file.
bool castling_well_formed(const char* s, int n) {
  if (n == 1 && s[0] == '-') return true;
  if (n == 0 || n > 8) return false;
  for (int i = 0; i < n; i++)
    if (s[i] == '-' || !castling_letter(s[i])) return false;
  return true;
}

// "-", or a square of the rank a pawn passes for the side that just moved.
bool en_passant_well_formed(const char* s, int n, int to_move) {
  if (n == 1 && s[0] == '-') return true;
  return n == 2 && s[0] >= 'a' && s[0] <= 'h' && s[1] == (to_move == WHITE ? '6' : '3');
}

// A whole number of at most nine digits into *value.
bool counter_well_formed(const char* s, int n, int* value) {
  if (n < 1 || n > 9) return false;
  int v = 0;
  for (int i = 0; i < n; i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = 10 * v + (s[i] - '0');
  }
  *value = v;
  return true;
}

}  // namespace

int read_fen(const char* text, FenCounters* counters, bool (*acceptable)()) {
  // The text first, the position only once the text is a FEN.
  FenFields f;
  if (!split_fields(text, &f) || (f.count != 4 && f.count != 6)) return 0;
  if (!placement_well_formed(f.text[0], f.length[0])) return 0;
  if (f.length[1] != 1 || (f.text[1][0] != 'w' && f.text[1][0] != 'b')) return 0;
  const int to_move = f.text[1][0] == 'w' ? WHITE : BLACK;
  if (!castling_well_formed(f.text[2], f.length[2])) return 0;
  if (!en_passant_well_formed(f.text[3], f.length[3], to_move)) return 0;
  FenCounters read;
  if (f.count == 6) {
    if (!counter_well_formed(f.text[4], f.length[4], &read.fifty)) return 0;
    if (!counter_well_formed(f.text[5], f.length[5], &read.full_move)) return 0;
    // Some programs number the first move 0.
    if (read.full_move == 0) read.full_move = 1;
  }

  // A position refused below leaves the one before it.
  PositionState before;
  save_position(&before);
  std::memcpy(board, empty_board, sizeof board);
  int sq = A8;
  for (int i = 0; i < f.length[0]; i++) {
    const char c = f.text[0][i];
    if (c == '/') {
      sq -= 18;
    } else if (c >= '1' && c <= '8') {
      sq += c - '0';
    } else {
      const int code = piece_of_letter(c);
      board[sq] = code;
      if (code == KING) white_king_sq = sq;
      if (code == -KING) black_king_sq = sq;
      sq++;
    }
  }
  side = to_move;

  // Castling field.
  white_castled = black_castled = 1;
  for (int s = 21; s <= 98; s++) square_moves[s] = 1;
  const char* rights = f.text[2];
  const int rights_length = f.text[2][0] == '-' ? 0 : f.length[2];
  chess960 = chess960_game == CHESS960_ON ||
             (chess960_game == CHESS960_BY_FEN && chess960_rights(rights, rights_length));
  if (chess960)
    open_chess960_rights(rights, rights_length);
  else
    open_classic_rights(rights, rights_length);

  // En-passant field.
  ep_square = f.text[3][0] == '-' ? 0 : 10 * (f.text[3][1] - '0' + 1) + f.text[3][0] - 'a' + 1;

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

  const bool fits = position_fits();
  if (fits) {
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
    ply = 0;
    fifty_clock = 2;
    game_ply = 0;
    compute_hash_key();
    compute_men();
  }
  if (!fits || (acceptable && !acceptable())) {
    // The caller says so, in its interface's words.
    restore_position(before);
    return 0;
  }

  test_mode = 1;
  move_start[0] = 0;
  move_top = 0;
  max_depth = DEEPEST_ITERATION;
  if (counters) *counters = read;
  return 1;
}

namespace {

// The right of colour c (0 White) on wing w as the castling field names it,
// 0 when it is gone.
char right_letter(int c, int w) {
  const int base = c == 0 ? 20 : 90;
  const int king = c == 0 ? white_king_sq : black_king_sq;
  const int rook_code = c == 0 ? ROOK : -ROOK;
  int rook = 0;
  if (chess960) {
    rook = castle_rook[c][w];
  } else {
    rook = base + (w == 0 ? 8 : 1);
    if (king != base + 5) return 0;
  }
  if (rook == 0 || board[rook] != rook_code || square_moves[rook] != 0 || square_moves[king] != 0 ||
      king / 10 * 10 != base)
    return 0;
  bool outermost = true;
  for (int sq = rook + (w == 0 ? 1 : -1); sq % 10 != 0 && sq % 10 != 9; sq += w == 0 ? 1 : -1)
    if (board[sq] == rook_code) outermost = false;
  char letter = outermost ? (w == 0 ? 'K' : 'Q') : static_cast<char>('A' + rook % 10 - 1);
  if (c == 1) letter = static_cast<char>(letter - 'A' + 'a');
  return letter;
}

}  // namespace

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
  for (int c = 0; c < 2; c++)
    for (int w = 0; w < 2; w++)
      if (const char letter = right_letter(c, w)) *o++ = letter;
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

bool rights_as_in_normal_chess() {
  if (!chess960) return true;
  for (int c = 0; c < 2; c++)
    for (int w = 0; w < 2; w++) {
      const char letter = right_letter(c, w);
      if (letter == 0) continue;
      const int base = c == 0 ? 20 : 90;
      if ((c == 0 ? white_king_sq : black_king_sq) != base + 5 || castle_rook[c][w] != base + (w == 0 ? 8 : 1))
        return false;
    }
  return true;
}

}  // namespace zq
