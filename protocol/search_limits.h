// The limits of a search as the interfaces state them: the words of a UCI
// "go" line, or the console's and CECP's settings. Both makers are pure:
// the loops hand in what they read and hold.
#pragma once

#include <string>
#include <vector>

#include "search/limits.h"

namespace zq {

extern int play_strength_elo;  // --elo: the strength of the console's and CECP's searches; 0 for full strength

// The words of a "go" line as read, before any rule gives them a meaning.
struct GoWords {
  long long wtime = -1, btime = -1;  // the clocks in milliseconds; -1 when not given
  long long winc = 0, binc = 0;      // the increments
  long long movestogo = 0;           // moves to the next control; 0 for sudden death
  long long movetime = -1;           // a fixed move time; -1 when not given
  long long depth = -1;              // plies; -1 when not given
  long long nodes = 0;               // 0 when not given
  long long mate = -1;               // moves; -1 when not given
  bool infinite = false;
  bool ponder = false;
  std::vector<std::string> moves;    // the words after "searchmoves" that are no keyword, in order
  std::vector<std::string> notes;    // what was refused, each the text of an "info string" line
};

// Reads the words behind "go", in any order; a keyword without a number
// behind it counts 0 and is noted, as is an unknown word.
GoWords parse_go(const char* args);

// What a "go" is measured against beyond its words.
struct GoContext {
  int side;              // side to move
  int game_ply;          // half-moves played in the game
  int move_overhead_ms;  // kept off the engine's clock for the transport
  int lines;             // lines wanted (MultiPV)
  int strength_elo;      // 0 for full strength
  bool two_move_book = false;  // a game from its start, not a set-up (test_mode 0)
};

// The limits of a "go": depth, nodes, the budget from the clocks, a fixed
// move time, analysis and pondering. The searchmoves filter is left empty
// (its words must be checked on the board).
SearchLimits go_limits(const GoWords& words, const GoContext& context);

// The console's and CECP's settings as they stand when the engine thinks.
struct PlaySettings {
  int depth;          // iteration limit ("sd", the console's "Ply:")
  int time_limit_ms;  // budget ("st", "time", the console's level)
  int moves_to_go;    // moves to the next control, as the clock commands last computed it
  bool analysing;     // CECP's "analyze"
  bool pondering;     // a ponder search on the opponent's time
  int strength_elo;   // 0 for full strength
  int hard_ms;        // strong style: the hard limit of a clock budget ("time"); 0 for none
  int move_time_ms = 0;  // "st": no move of a playing search takes longer; 0 for none
  bool two_move_book = false;  // a game from its start, not a set-up (test_mode 0)
};

SearchLimits settings_limits(const PlaySettings& settings);
// The settings of the console and CECP as the globals hold them now.
PlaySettings current_settings();

}  // namespace zq
