// The game on the record as the interfaces save and list it: the position it
// started from and its moves, read by taking the moves back and playing
// them again.
#pragma once

#include <string>
#include <vector>

#include "notation/san.h"
#include "notation/pgn.h"

namespace zq {

// A move of the record, enough to find it again among the generated moves.
struct RecordedMove {
  int from;
  int to;
  int promotion;
};

struct GameRecord {
  std::string start_fen;              // the position before the first move
  bool from_initial_position = true;  // start_fen is the initial position
  std::vector<RecordedMove> moves;    // in the order played
  std::vector<std::string> san;       // the same moves in SAN
  // The settings a refused set-up or load would renew, kept with the game.
  int time_limit_ms = 0, max_depth = 0, test_mode = 0, engine_side = 0, moves_to_go = 0;
  int ponder_enabled = 0, force_mode = 0, chess960_game = 0;
};

// Reads the record (the position is left as it was); the SAN in letters.
GameRecord read_game_record(SanLetters letters);

// Sets up the record's start position (clearing the tables), plays its
// moves and puts back the settings it was read with.
void restore_game_record(const GameRecord& record);

// The record as a PGN game with its seven tags (the names of the players
// given), SetUp and FEN when it did not start from the initial position or
// is a Chess960 game, Variant for one, and the result the board shows.
PgnGame record_as_pgn(const GameRecord& record, const std::string& white, const std::string& black);

// The move number of the side to move, counted from the record's start.
int full_move_number();

}  // namespace zq
