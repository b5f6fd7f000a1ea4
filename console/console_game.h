// The console's game beyond its record, for the PGN that GUARDA writes: the
// counters of the FEN it was set up from, the tags of the game CARGA
// loaded, and who made each move.
#pragma once

#include <string>

#include "notation/pgn.h"
#include "notation/saved_game.h"

namespace zq {

// The engine as the tags of the console's own games name it.
constexpr const char* ENGINE_NAME = "Zanquira II";

// The console's player: the login name in $USER, or "Jugador" when there
// is none.
std::string player_name();

// A game set up on the record, with no move yet: from the FEN text given
// (its fifty-move count and move number kept for the FEN tag, "0 1" when it
// has none), or from a new game or a test position when fen is null. A
// loaded game's tags are forgotten.
void note_set_up(const char* fen);

// The game CARGA has just played on the record: its tags, kept until the
// next set-up (its result only while the record holds its moves), and its
// FEN tag's counters.
void note_loaded_game(const PgnGame& game);

// The move just played on the record was the engine's (by_engine) or the
// player's.
void note_move(bool by_engine);

// The record as GUARDA writes it: the loaded game's tags, or the
// console's own naming the engine and the player (a colour goes to the one
// who made more of its moves, the last of them on a tie; "?" when it has
// none), and the FEN tag with the set-up's counters.
PgnGame console_game_as_pgn(const GameRecord& record);

}  // namespace zq
