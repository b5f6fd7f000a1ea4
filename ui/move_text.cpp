#include "ui/move_text.h"

#include <cctype>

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

}  // namespace

int record_full() { return game_ply >= GAME_RECORD_LIMIT ? 1 : 0; }

MoveTextResult parse_move(char* text) {
  const MoveTextResult not_a_move{MOVE_NOT_A_MOVE, 0, 0};
  int len = 0;
  for (char* c = text; *c; c++, len++) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (len < 4) return not_a_move;
  // The record must keep room for the search line below the game.
  if (record_full()) return MoveTextResult{MOVE_RECORD_FULL, 0, 0};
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
  const int index = find_move(from, to, kind);
  if (index < 0) return not_a_move;
  play_on_record(index);
  const int mover_king = side == BLACK ? white_king_sq : black_king_sq;
  const int attacked = side == BLACK ? is_attacked(white_king_sq, BLACK) : is_attacked_by_white(black_king_sq);
  // Kings side by side are as illegal as a king in check.
  if (attacked != 1 && move_was_legal()) return MoveTextResult{MOVE_MADE, 0, 0};
  take_back_moves(1);
  return MoveTextResult{MOVE_KING_IN_CHECK, side, mover_king};
}

}  // namespace zq
