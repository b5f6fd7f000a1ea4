#include "notation/move_text.h"

#include <cctype>
#include <cstdio>

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/movegen.h"

namespace zq {

namespace {

int square_of(char file, char rank) {
  if (file < 'A' || file > 'H' || rank < '1' || rank > '8') return 0;
  return (file - 'A' + 1) + 10 * (rank - '1' + 2);
}

// CASTLE_KING_SIDE for O-O (or 0-0), CASTLE_QUEEN_SIDE for O-O-O, else
// CASTLE_NONE; text is upper case.
int castling_of_text(const char* text) {
  const char o = text[0];
  if (o != 'O' && o != '0') return CASTLE_NONE;
  if (text[1] != '-' || text[2] != o) return CASTLE_NONE;
  if (text[3] == 0) return CASTLE_KING_SIDE;
  if (text[3] == '-' && text[4] == o && text[5] == 0) return CASTLE_QUEEN_SIDE;
  return CASTLE_NONE;
}

// The generated castling of that kind, -1 for none.
int find_castling(int kind) {
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++)
    if (move_list[i].castling == kind) return i;
  return -1;
}

// Makes the move of slot index when it leaves the mover's king safe.
MoveTextResult make_if_legal(int index) {
  play_on_record(index);
  const int mover_king = side == BLACK ? white_king_sq : black_king_sq;
  const int attacked = side == BLACK ? is_attacked(white_king_sq, BLACK) : is_attacked_by_white(black_king_sq);
  // Kings side by side are as illegal as a king in check.
  if (attacked != 1 && move_was_legal()) return MoveTextResult{MOVE_MADE, 0, 0};
  take_back_moves(1);
  return MoveTextResult{MOVE_KING_IN_CHECK, side, mover_king};
}

}  // namespace

int record_full() { return game_ply >= GAME_RECORD_LIMIT ? 1 : 0; }

MoveTextResult parse_move(char* text) {
  const MoveTextResult not_a_move{MOVE_NOT_A_MOVE, 0, 0};
  int len = 0;
  for (char* c = text; *c; c++, len++) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  const int castling = castling_of_text(text);
  if (len < 4 && castling == CASTLE_NONE) return not_a_move;
  // The record must keep room for the search line below the game.
  if (record_full()) return MoveTextResult{MOVE_RECORD_FULL, 0, 0};
  if (castling != CASTLE_NONE) {
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    const int index = find_castling(castling);
    return index < 0 ? not_a_move : make_if_legal(index);
  }
  const int from = square_of(text[0], text[1]);
  const int to = square_of(text[2], text[3]);
  if (from == 0 || to == 0) return not_a_move;

  ply = 0;
  move_start[0] = 0;
  generate_moves();
  // A promotion becomes a queen unless the fifth letter names another kind,
  // in English or in Spanish.
  int kind = QUEEN;
  switch (text[4]) {
    case 'R': case 'T': kind = ROOK; break;
    case 'A': case 'B': kind = BISHOP; break;
    case 'N': case 'C': kind = KNIGHT; break;
    default: break;
  }
  int index = find_move(from, to, kind);
  // Under Chess960 rules a castling is the king taking its own rook; the
  // king's own two squares name it too when no other move has them.
  if (index < 0 && chess960 && from == (side == WHITE ? white_king_sq : black_king_sq)) {
    const int base = side == WHITE ? 20 : 90;
    if (to == base + 7) index = find_castling(CASTLE_KING_SIDE);
    if (to == base + 3) index = find_castling(CASTLE_QUEEN_SIDE);
  }
  if (index < 0) return not_a_move;
  return make_if_legal(index);
}

const char* coordinate_text(int index) {
  static char text[8];
  static const char promo[] = " pnbrqk";
  const Move& m = move_list[index];
  std::snprintf(text, sizeof text, "%s", square_name(m.from));
  std::snprintf(text + 2, sizeof text - 2, "%s", square_name(m.to));
  if (m.promotion) {
    text[4] = promo[m.promotion];
    text[5] = 0;
  }
  return text;
}

}  // namespace zq
