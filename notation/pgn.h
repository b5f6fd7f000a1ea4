// Portable Game Notation: reading the games of a PGN text (tags, moves,
// comments, NAGs, variations) and writing a game in the export format.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zq {

constexpr long long MAX_PGN_FILE_BYTES = 256LL << 20;  // CARGA and annotate read no larger PGN file

// One move of a game or of a variation, with what the file says of it.
struct PgnMove {
  std::string san;                               // the move as written (marks moved to nags)
  std::vector<int> nags;                         // numeric annotation glyphs ($1 = !, $2 = ?, ...)
  std::string comment;                           // brace or semicolon comment after the move
  std::vector<std::vector<PgnMove>> variations;  // lines played in place of this move
  int line = 0;                                  // line of the text it was read from
};

struct PgnGame {
  std::vector<std::pair<std::string, std::string>> tags;  // in the file's order
  std::string comment;          // comment before the first move
  std::vector<PgnMove> moves;   // the main line
  std::string result = "*";     // "1-0", "0-1", "1/2-1/2" or "*"
  int line = 0;                 // line of its first tag or move
  int number = 0;               // 1 for the first game of the text, counting those with errors

  // The value of a tag, empty when the game has none.
  std::string tag(const std::string& name) const;
  // Sets a tag, replacing its value when the game has it.
  void set_tag(const std::string& name, const std::string& value);
};

enum PgnProblem {
  PGN_BAD_TAG,            // a tag pair is not [Name "value"]
  PGN_OPEN_STRING,        // a tag value has no closing quote
  PGN_OPEN_COMMENT,       // a brace comment is not closed
  PGN_UNBALANCED,         // a variation is not closed, or closes none
  PGN_BAD_CHARACTER,      // a character no PGN token starts with
  PGN_BAD_MOVE,           // a move that is not legal in the game (see PgnError::reason)
  PGN_BAD_FEN,            // the FEN tag is not a position the engine can hold
  PGN_TOO_LONG,           // more moves than the game record holds
};

// A game the reader had to leave out, or a move that could not be played.
struct PgnError {
  int line = 0;        // line of the text
  int game = 0;        // number of the game in the text, from 1
  PgnProblem problem = PGN_BAD_CHARACTER;
  std::string text;    // PGN_BAD_MOVE: the move; PGN_BAD_CHARACTER: the character
  int reason = 0;      // PGN_BAD_MOVE: the SanStatus of the refusal
};

struct PgnFile {
  std::vector<PgnGame> games;    // the games read, in order
  std::vector<PgnError> errors;  // the games left out, one error each
};

// Reads every game of text. A game with an error is left out (its error
// recorded with its line) and reading goes on at the next game. Variations
// are kept when keep_variations, else skipped.
PgnFile read_pgn(const std::string& text, bool keep_variations);

// Writes a game in the export format: the seven-tag roster first (a tag the
// game lacks as "?"), its other tags, then the move text with move numbers,
// comments, NAGs and variations in lines of at most 79 characters, and the
// result; ends with a blank line.
std::string write_pgn(const PgnGame& game);

// The FEN a game starts from: its FEN tag, or the initial position.
std::string pgn_start_fen(const PgnGame& game);

// True when the game's Variant tag names Chess960 ("Chess960", "Chess 960"
// or "Fischerandom", in any case).
bool pgn_is_chess960(const PgnGame& game);

// Sets up the game's start position (its FEN tag or the initial position;
// the tables are cleared, the level kept, and a FEN counts as a set-up that
// keeps the book away) and plays its main line on the record. Returns
// false, with error filled in, at the first move that is not legal; the
// position is then that before the move.
bool play_pgn_game(const PgnGame& game, PgnError* error);

// The result the position on the board ends the game with ("1-0", "0-1",
// "1/2-1/2" for mate, stalemate or the fifty-move rule), or "*".
const char* result_on_board();

}  // namespace zq
