// The Polyglot key: one number per man on its square, per castling right,
// for an en-passant capture that is possible, and for White to move.
#include "knowledge/polyglot_key.h"

#include "core/position.h"

namespace zq {

namespace {

constexpr int CASTLE_BASE = 768;
constexpr int EN_PASSANT_BASE = 772;
constexpr int WHITE_TO_MOVE = 780;

// A castling right: king and rook on their squares, neither moved.
bool may_castle(int king_sq, int rook_sq, int colour) {
  return board[king_sq] == colour * KING && board[rook_sq] == colour * ROOK && square_moves[king_sq] == 0 &&
         square_moves[rook_sq] == 0;
}

}  // namespace

uint64_t polyglot_key() {
  uint64_t key = 0;
  for (int rank = 0; rank < 8; rank++)
    for (int file = 0; file < 8; file++) {
      const int code = board[10 * (rank + 2) + file + 1];
      if (code == EMPTY) continue;
      const int kind = code > 0 ? code : -code;
      const int index = 2 * (kind - 1) + (code > 0 ? 1 : 0);
      key ^= polyglot_random[64 * index + 8 * rank + file];
    }
  if (may_castle(E1, H1, WHITE)) key ^= polyglot_random[CASTLE_BASE + 0];
  if (may_castle(E1, A1, WHITE)) key ^= polyglot_random[CASTLE_BASE + 1];
  if (may_castle(E8, H8, BLACK)) key ^= polyglot_random[CASTLE_BASE + 2];
  if (may_castle(E8, A8, BLACK)) key ^= polyglot_random[CASTLE_BASE + 3];
  if (ep_square) {
    // The square behind the pawn that passed; a pawn of the side to move
    // beside that pawn could take it.
    const int passed = ep_square - 10 * side;
    if (board[passed - 1] == side * PAWN || board[passed + 1] == side * PAWN)
      key ^= polyglot_random[EN_PASSANT_BASE + ep_square % 10 - 1];
  }
  if (side == WHITE) key ^= polyglot_random[WHITE_TO_MOVE];
  return key;
}

}  // namespace zq
