// Move-ordering memories: the principal-variation table, killers, history.
#pragma once

#include <cstdint>

#include "core/position.h"

namespace zq {

// A small move key: killers, hash_move and table entries fill only from and to.
struct ShortMove {
  int from;
  int to;
  unsigned char captured;  // captured kind, 1 for en passant
  unsigned char piece;     // kind of the moving man
};
static_assert(sizeof(ShortMove) == 12, "ShortMove is 12 bytes");

extern ShortMove pv_table[MAX_PLY + 1][MAX_PLY + 1];  // [ply][k]: k-th move of the best line from that ply
extern ShortMove killer1[MAX_PLY];  // [ply]: last move that gave a mate score at a cut-off
extern ShortMove killer2[MAX_PLY];  // [ply]: last quiet cut-off move
extern ShortMove killer3[MAX_PLY];  // [ply]: the quiet cut-off move before it
extern int history[3][100][100];    // [side + 1][from][to]: quiet-move success, rows 0 and 2 used
extern int history_max;             // largest history value since the last clear

// Records move_list[index], made at the current ply and taken back, as the
// best move of this ply, followed by the line below it.
void update_pv(int index);
// Empties the principal-variation row of the current ply.
inline void clear_pv_row() { pv_table[ply][0].from = 0; }
// Killer update at a cut-off with score v by a move at the current ply.
void update_killers(int v, int from, int to, int captured, int promotion);
// Adds bonus to the history entry of the side to move; raises history_max.
void add_history(int from, int to, int bonus);
// Clears killers, history and history_max (start of every think).
void clear_move_memories();

}  // namespace zq
