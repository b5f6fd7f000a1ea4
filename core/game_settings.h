// The settings of the game played through an interface: its limits, its
// modes and the engine's side. The console and CECP set them by their
// commands, a saved game keeps them, and the tools and a set-up write the
// few they need; a search reads none of them, only the limits the
// interface makes of them. They are shared and written only between
// searches. They live at the lowest level because a set-up reads the
// castling rules and marks the game as set up.
#pragma once

namespace zq {

extern int max_depth;      // iteration limit of the search, in plies
extern int time_limit_ms;  // budget of the next search; NO_TIME_LIMIT (search/limits.h) means none
extern int moves_to_go;    // moves to the next time control, as last computed
extern int engine_side;    // colour the engine plays in protocol mode, NO_SIDE for none
extern int test_mode;      // 1 after a FEN set-up or a test run: no two-move book, no board after moves
extern int analyze_mode;   // 1 while the protocol's analysis runs
extern int ponder_enabled; // 1 when the engine thinks on the opponent's time
extern int force_mode;     // 1 when moves are only recorded, never answered
extern int pondering;      // 1 while a ponder search runs
extern int chess960_game;  // CHESS960_OFF, CHESS960_ON (every set-up castles by its rules) or CHESS960_BY_FEN

// What chess960_game says of the positions set up: normal chess, Chess960,
// or Chess960 when the FEN's castling field names files or gives a right
// whose king or rook stands off the classical squares (the command-line
// tools, which take any position as it is).
constexpr int CHESS960_OFF = 0;
constexpr int CHESS960_ON = 1;
constexpr int CHESS960_BY_FEN = 2;

// The settings of a new game: a 20 s budget, 60 plies, 20 moves to go, the
// engine playing Black, no mode on. The Chess960 rule and pondering stay.
void reset_game_settings();

}  // namespace zq
