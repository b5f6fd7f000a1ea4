// Gaviota endgame tablebases through Debian's libgaviotatb, when the build
// found it (ZQ_GAVIOTA); without it every call says there are no tables.
#pragma once

#include "core/position.h"

namespace zq {

extern int tablebase_men;  // men (kings included) of the largest tables loaded; 0 when none

// True when tables are loaded and the board has few enough men for them.
inline bool tablebase_may_hold() {
  return tablebase_men != 0 && white_pawns + black_pawns + white_pieces + black_pieces + 2 <= tablebase_men;
}

// True when the engine was built with the probing library.
bool tablebases_built_in();

// Loads the tables of the folders in paths (separated by ';' or ':'; empty
// unloads them) with a cache of cache_mb megabytes. Returns null when tables
// were found and read, else why not; the engine then plays without them.
const char* open_tablebases(const char* paths, int cache_mb);

// The exact score of the position on the board for the side to move,
// counted from the root at the current ply: a mate score from the distance to
// mate, 0 for a draw. False when the position is not in the tables (or has
// castling rights). A soft probe reads only what the cache holds.
bool probe_tablebase(int* score, bool soft);

// At the root (slots 0..m-1, the illegal ones marked as picked): the slot of
// the move that keeps the best value in the tables, its score in *score;
// -1 when the position is not in them.
int tablebase_root_slot(int m, int* score);

}  // namespace zq
