// Move-ordering memories: what the search remembers of good moves and the
// generators read when they score a move (the hash move, the principal
// variation, killers, history). The search writes them (search/memory.h).
#pragma once

#include <cstdint>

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
// [code + 6][square bit of to] of a move, then the same of a move made one or
// two plies after it: how well the later move did as a quiet move there
// (the continuation_history step; the colours of the two men tell the
// distances apart).
extern __thread int16_t continuation_history[13][64][13][64];
// [code + 6 of the taker][square bit of to][kind taken]: how well that
// capture did (the capture_history step).
extern __thread int16_t capture_history[13][64][7];
// A continuation row of zeros, read where no move was made (a null move, the
// record's start).
extern const int16_t continuation_none[13][64];

// The row of history that holds a colour's moves: 0 for White, 1 for Black.
inline int history_row(int colour) { return colour == WHITE ? 0 : 1; }

// The counter-move entry of the move just made; null after a null move or
// at the start of the record.
inline ShortMove* counter_slot() {
  if (game_ply < 1) return nullptr;
  const UndoRec& r = undo_stack[game_ply - 1];
  return r.from == 0 ? nullptr : &counter_move[board[r.to] + 6][r.to];
}

// The continuation-history row of the move made n plies back (1 or 2), or
// null when that was a null move or before the record's start. The man of
// the move two plies back is the one the reply took if it took on (or, en
// passant, behind) its square.
inline int16_t (*continuation_row(int n))[64] {
  if (game_ply < n) return nullptr;
  const UndoRec& r = undo_stack[game_ply - n];
  if (r.from == 0) return nullptr;
  int code = board[r.to];
  if (n == 2) {
    const UndoRec& reply = undo_stack[game_ply - 1];
    if (reply.from != 0 && reply.captured != 0 && (reply.to == r.to || reply.ep_capture == r.to))
      code = side * reply.captured;
  }
  return continuation_history[code + 6][square_bit(r.to)];
}

// Clears killers, counter moves, history and history_max, and the
// continuation histories and the capture history when the running search's
// steps keep them (start of every think, once the steps are set).
void clear_move_memories();

}  // namespace zq
