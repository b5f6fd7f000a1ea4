// Start-up and new game of the whole engine, at the level of the last table
// it renews: the position and the settings (core), the evaluation cache
// (eval) and the transposition table (search).
#pragma once

#include "core/fen.h"

namespace zq {

// Runs init_game_state and allocates the transposition table and the
// evaluation cache, exiting with status 1 when memory fails.
void init_engine();
// A new game: new keys, the position and the settings as init_engine sets
// them, and both tables kept (allocated when they are not) but zeroed and
// resident, so that the game's first search pays for no memory.
void new_game();
// Writes every page of both tables that has not been written since it was
// allocated: before the engine says it is ready, outside any move's clock.
void make_tables_resident();
// Releases both tables.
void free_tables();
// Zeroes both tables and resets tt_age.
void clear_hash_tables();

// Sets up a FEN position (read_fen) with its tables: they are cleared unless
// keep_tables (the UCI loop sets up every position of a game afresh). A
// position whose side not to move is in check is refused too; a refused
// text changes nothing. The counters of the text go to *counters when it
// is given. Returns 1 when the text was accepted, 0 when it was refused.
int parse_fen(const char* text, bool keep_tables = false, FenCounters* counters = nullptr);

}  // namespace zq
