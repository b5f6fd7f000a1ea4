#include "notation/san.h"

#include <cctype>
#include <cstring>

#include "core/piece_code.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"

namespace zq {

namespace {

// By kind: the letters written, and those read (Spanish reads the English
// letters that do not clash too).
constexpr char english_letters[] = " PNBRQK";
constexpr char spanish_letters[] = " PCATDR";

// Kind named by an upper-case letter, 0 for none. P names a pawn in both.
int kind_of_letter(char c, SanLetters letters) {
  for (int k = PAWN; k <= KING; k++)
    if ((letters == SAN_ENGLISH ? english_letters : spanish_letters)[k] == c) return k;
  if (letters == SAN_SPANISH) {
    switch (c) {
      case 'N': return KNIGHT;
      case 'B': return BISHOP;
      case 'Q': return QUEEN;
      case 'K': return KING;
      default: break;
    }
  }
  return 0;
}

bool is_file(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank(char c) { return c >= '1' && c <= '8'; }

// What a move text says, before it is matched against the moves.
struct Shape {
  int piece;      // kind that moves
  int castling;   // CASTLE_KING_SIDE or CASTLE_QUEEN_SIDE for a castling
  int from_file;  // 1..8, 0 when not given
  int from_rank;  // 1..8, 0 when not given
  int to;         // arrival square
  int promotion;  // kind named for a promotion, 0 when none
};

// The castling of text ("O-O", "0-0-0", "o-o"), CASTLE_NONE when it is none.
int castling_of(const char* text) {
  int rings = 0;
  for (const char* c = text; *c; c++) {
    if (*c == 'O' || *c == 'o' || *c == '0')
      rings++;
    else if (*c != '-')
      return CASTLE_NONE;
  }
  return rings == 2 ? CASTLE_KING_SIDE : rings == 3 ? CASTLE_QUEEN_SIDE : CASTLE_NONE;
}

// Reads the squares and the promotion of body (the text after the piece
// letter, marks removed); false when it is no move.
bool read_body(const char* body, SanLetters letters, Shape* s) {
  char t[16];
  int n = 0;
  for (const char* c = body; *c; c++) {
    if (*c == 'x' || *c == 'X' || *c == ':' || *c == '-' || *c == '=' || *c == '(' || *c == ')' || *c == '/')
      continue;
    if (n >= 15) return false;
    t[n++] = *c;
  }
  t[n] = 0;
  // A letter after the arrival rank names the promotion piece.
  if (n >= 3 && std::isalpha(static_cast<unsigned char>(t[n - 1])) && is_rank(t[n - 2])) {
    const int kind = kind_of_letter(static_cast<char>(std::toupper(static_cast<unsigned char>(t[n - 1]))), letters);
    if (kind < KNIGHT || kind > QUEEN) return false;
    s->promotion = kind;
    t[--n] = 0;
  }
  for (int i = 0; i < n; i++) t[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
  if (n < 2 || n > 4 || !is_file(t[n - 2]) || !is_rank(t[n - 1])) return false;
  s->to = (t[n - 2] - 'a' + 1) + 10 * (t[n - 1] - '1' + 2);
  if (n == 4) {
    if (!is_file(t[0]) || !is_rank(t[1])) return false;
    s->from_file = t[0] - 'a' + 1;
    s->from_rank = t[1] - '0';
  } else if (n == 3) {
    if (is_file(t[0]))
      s->from_file = t[0] - 'a' + 1;
    else if (is_rank(t[0]))
      s->from_rank = t[0] - '0';
    else
      return false;
  }
  return true;
}

// Reads text as a move with the first letter taken as a piece (as_piece) or
// as a pawn's file; false when the text has no such reading.
bool read_shape(const char* text, SanLetters letters, bool as_piece, Shape* s) {
  *s = Shape{};
  if (const int c = castling_of(text)) {
    s->piece = KING;
    s->castling = c;
    return true;
  }
  if (as_piece) {
    s->piece = kind_of_letter(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), letters);
    if (s->piece == 0) return false;
    text++;
  } else {
    s->piece = PAWN;
  }
  if (!read_body(text, letters, s)) return false;
  if (s->piece == PAWN) {
    // A pawn without a from-file moves along its own file; one named with
    // its file alone is a capture ("dd4" is no pawn move: Dd4 is the queen's).
    if (s->from_file != 0 && s->from_rank == 0 && s->from_file == s->to % 10) return false;
    if (s->from_file == 0) s->from_file = s->to % 10;
  } else if (s->promotion) {
    return false;
  }
  return true;
}

// Matches the shape against the moves generated at ply.
SanResult match(const Shape& s) {
  SanResult r{};
  r.piece = s.piece;
  r.to = s.castling ? 0 : s.to;
  int pseudo = 0;
  int legal = 0;
  int unnamed_promotions = 0;
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++) {
    const Move& m = move_list[i];
    if (s.castling) {
      if (m.castling != s.castling) continue;
    } else {
      if (m.castling || m.to != s.to || kind_of(board[m.from]) != s.piece) continue;
      if (s.from_file && m.from % 10 != s.from_file) continue;
      if (s.from_rank && m.from / 10 - 1 != s.from_rank) continue;
      if (s.promotion && m.promotion != s.promotion) continue;
      if (!s.promotion && m.promotion && m.promotion != QUEEN) continue;
    }
    pseudo++;
    if (!is_legal_move(i)) {
      // Where the mover's king would stand attacked, for the refusal.
      if (pseudo == 1) {
        make_move(i);
        r.king_square = side == WHITE ? black_king_sq : white_king_sq;
        unmake_move();
      }
      continue;
    }
    if (m.promotion && !s.promotion) unnamed_promotions++;
    if (legal < SAN_MAX_CANDIDATES) r.from[legal] = m.from;
    legal++;
    r.index = i;
  }
  r.candidates = legal;
  if (unnamed_promotions) {
    r.status = SAN_NO_PROMOTION;
  } else if (legal == 1) {
    r.status = SAN_FOUND;
  } else if (legal > 1) {
    r.status = SAN_AMBIGUOUS;
  } else if (pseudo > 0) {
    r.status = SAN_KING_IN_CHECK;
  } else {
    r.status = SAN_NO_SUCH_MOVE;
  }
  return r;
}

}  // namespace

char san_piece_letter(int kind, SanLetters letters) {
  return kind >= PAWN && kind <= KING ? (letters == SAN_ENGLISH ? english_letters : spanish_letters)[kind] : '?';
}

int is_legal_move(int index) {
  make_move(index);
  const int legal = move_was_legal();
  unmake_move();
  return legal;
}

SanResult read_san(const char* text, SanLetters letters) {
  SanResult unreadable{};
  unreadable.status = SAN_UNREADABLE;
  char t[32];
  size_t n = std::strlen(text);
  while (n > 0 && std::isspace(static_cast<unsigned char>(text[0]))) {
    text++;
    n--;
  }
  if (n >= sizeof t) return unreadable;
  std::memcpy(t, text, n);
  t[n] = 0;
  // Marks and check signs say nothing about which move it is.
  for (;;) {
    while (n > 0 && std::strchr("+#!? \t\r\n", t[n - 1])) t[--n] = 0;
    if (n > 4 && (!std::strcmp(t + n - 4, "e.p.") || !std::strcmp(t + n - 4, "E.P."))) {
      n -= 4;
      t[n] = 0;
      continue;
    }
    break;
  }
  if (n < 2) return unreadable;

  generate_moves();
  // A letter that may be a piece or a pawn's file is read the way the
  // notation writes it first (upper case a piece, lower case a file), and the
  // other way when that finds no move: the console's "BXC3" is then the
  // pawn's capture when no bishop takes there.
  const bool upper = std::isupper(static_cast<unsigned char>(t[0]));
  const bool first_as_piece = upper;
  SanResult first = unreadable;
  for (int attempt = 0; attempt < 2; attempt++) {
    const bool as_piece = attempt == 0 ? first_as_piece : !first_as_piece;
    Shape s;
    if (!read_shape(t, letters, as_piece, &s)) continue;
    const SanResult r = match(s);
    if (r) return r;
    if (first.status == SAN_UNREADABLE) first = r;
    else if (r.status != SAN_NO_SUCH_MOVE && first.status == SAN_NO_SUCH_MOVE) first = r;
  }
  return first;
}

void write_san(int index, SanLetters letters, char* out) {
  const Move& m = move_list[index];
  char* o = out;
  const int piece = kind_of(board[m.from]);
  if (m.castling) {
    std::strcpy(o, m.castling == CASTLE_KING_SIDE ? "O-O" : "O-O-O");
    o += std::strlen(o);
  } else if (piece == PAWN) {
    if (m.captured) {
      *o++ = static_cast<char>('a' + m.from % 10 - 1);
      *o++ = 'x';
    }
  } else {
    *o++ = san_piece_letter(piece, letters);
    // Another legal move of a man of the kind to the same square: the file
    // tells them apart when it can, then the rank, else both.
    bool other = false, same_file = false, same_rank = false;
    for (int i = move_start[ply]; i < move_start[ply + 1]; i++) {
      const Move& o2 = move_list[i];
      if (i == index || o2.to != m.to || o2.from == m.from || o2.castling || kind_of(board[o2.from]) != piece)
        continue;
      if (!is_legal_move(i)) continue;
      other = true;
      if (o2.from % 10 == m.from % 10) same_file = true;
      if (o2.from / 10 == m.from / 10) same_rank = true;
    }
    if (other && (!same_file || same_rank)) *o++ = static_cast<char>('a' + m.from % 10 - 1);
    if (other && same_file) *o++ = static_cast<char>('1' + m.from / 10 - 2);
    if (m.captured) *o++ = 'x';
  }
  if (!m.castling) {
    *o++ = static_cast<char>('a' + m.to % 10 - 1);
    *o++ = static_cast<char>('1' + m.to / 10 - 2);
    if (m.promotion) {
      *o++ = '=';
      *o++ = san_piece_letter(m.promotion, letters);
    }
  }
  make_move(index);
  if (to_move_in_check()) *o++ = count_legal_moves() == 0 ? '#' : '+';
  unmake_move();
  *o = 0;
}

}  // namespace zq
