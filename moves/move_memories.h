// Move-ordering memories: what the search remembers of good moves and the
// generators read when they score a move (the hash move, the principal
// variation, killers, history). The search writes them (search/memory.h).
#pragma once

#include "core/position.h"

namespace zq {

// A small move key: killers, hash_move and table entries fill only from and to.
struct ShortMove {
  int from;
  int to;
  unsigned char captured;   // captured kind, 1 for en passant
  unsigned char piece;      // kind of the moving man
  unsigned char promotion;  // kind a pawn becomes, 0 if none (principal variation, root filter)
};
static_assert(sizeof(ShortMove) == 12, "ShortMove is 12 bytes");

extern __thread ShortMove hash_move;         // move of the last table probe that matched, zeros otherwise
extern __thread ShortMove pv_table[MAX_PLY + 1][MAX_PLY + 1];  // [ply][k]: k-th move of the best line from that ply
extern __thread ShortMove killer1[MAX_PLY];  // [ply]: last move that gave a mate score at a cut-off
extern __thread ShortMove killer2[MAX_PLY];  // [ply]: last quiet cut-off move
extern __thread ShortMove killer3[MAX_PLY];  // [ply]: the quiet cut-off move before it
extern __thread int history[2][100][100];    // [history_row(side)][from][to]: quiet-move success
extern __thread ShortMove counter_move[13][100];  // [code + 6][to] of a move: the quiet reply that last refuted it (strong style)
extern __thread int history_max;             // largest history value since the last clear

// The row of history that holds a colour's moves: 0 for White, 1 for Black.
inline int history_row(int colour) { return colour == WHITE ? 0 : 1; }

// The counter-move entry of the move just made; null after a null move or
// at the start of the record.
inline ShortMove* counter_slot() {
  if (game_ply < 1) return nullptr;
  const UndoRec& r = undo_stack[game_ply - 1];
  return r.from == 0 ? nullptr : &counter_move[board[r.to] + 6][r.to];
}

// Clears killers, counter moves, history and history_max (start of every think).
void clear_move_memories();

}  // namespace zq
