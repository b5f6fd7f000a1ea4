#include "console/console_game.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "notation/san.h"

namespace zq {

namespace {

constexpr size_t MAX_PLAYER_NAME = 64;  // a longer $USER is no name for a tag

enum Maker : signed char { MADE_BY_FILE, MADE_BY_ENGINE, MADE_BY_PLAYER };

struct ConsoleGame {
  std::string start;             // placement, side, castling and en passant of the set-up; "" unknown
  std::string counters = "0 1";  // the set-up FEN's fifty-move count and move number
  bool loaded = false;           // the game was loaded by CARGA
  std::vector<std::pair<std::string, std::string>> tags;  // the loaded game's, in its order
  std::string result;                                      // the loaded game's
  std::vector<std::string> loaded_san;                     // the loaded moves as the record writes them
  std::vector<signed char> maker;                          // [index of the record's move]: a Maker
  std::vector<signed char> colour;                         // [index of the record's move]: who moved
};
ConsoleGame game;

// The first four fields of a FEN: the position without its counters.
std::string position_fields(const std::string& fen) {
  size_t p = 0;
  for (int field = 0; field < 4 && p != std::string::npos; field++) {
    p = fen.find(' ', p);
    if (p != std::string::npos && field < 3) p++;
  }
  return fen.substr(0, p);
}

// The position now on the board, as FEN fields without counters.
std::string board_fields() {
  char fen[FEN_TEXT_SIZE];
  write_fen(fen, 1);
  return position_fields(fen);
}

bool all_digits(const std::string& s) {
  return !s.empty() && s.size() < 6 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The fifth and sixth fields of a FEN text when they are counts, else "0 1".
std::string counters_of(const std::string& fen) {
  std::vector<std::string> fields;
  size_t p = 0;
  while (fields.size() < 6) {
    p = fen.find_first_not_of(" \t", p);
    if (p == std::string::npos) break;
    const size_t end = fen.find_first_of(" \t", p);
    fields.push_back(fen.substr(p, end - p));
    p = end;
  }
  const std::string fifty = fields.size() > 4 && all_digits(fields[4]) ? fields[4] : "0";
  const std::string move =
      fields.size() > 5 && all_digits(fields[5]) && std::atoi(fields[5].c_str()) > 0 ? fields[5] : "1";
  return fifty + " " + move;
}

// The name for colour in the console's own game.
std::string player_of(int colour_moved, size_t moves) {
  int by_engine = 0, by_player = 0;
  signed char last = MADE_BY_FILE;
  for (size_t i = 0; i < moves && i < game.maker.size(); i++) {
    if (game.colour[i] != colour_moved || game.maker[i] == MADE_BY_FILE) continue;
    (game.maker[i] == MADE_BY_ENGINE ? by_engine : by_player)++;
    last = game.maker[i];
  }
  if (by_engine + by_player == 0) return "?";
  const bool engine = by_engine != by_player ? by_engine > by_player : last == MADE_BY_ENGINE;
  return engine ? ENGINE_NAME : player_name();
}

}  // namespace

std::string player_name() {
  const char* user = std::getenv("USER");
  if (!user || !*user || std::strlen(user) > MAX_PLAYER_NAME) return "Jugador";
  for (const char* c = user; *c; c++)
    if (*c < ' ' || *c > '~') return "Jugador";
  return user;
}

void note_set_up(const char* fen) {
  game = ConsoleGame();
  if (!fen) return;
  game.start = board_fields();
  game.counters = counters_of(fen);
}

void note_loaded_game(const PgnGame& loaded) {
  const GameRecord record = read_game_record(SAN_ENGLISH);
  game = ConsoleGame();
  game.start = position_fields(record.start_fen);
  game.counters = counters_of(loaded.tag("FEN"));
  game.loaded = true;
  game.tags = loaded.tags;
  const std::string tagged = loaded.tag("Result");
  const bool result_tag = tagged == "1-0" || tagged == "0-1" || tagged == "1/2-1/2" || tagged == "*";
  game.result = result_tag ? tagged : loaded.result;
  game.loaded_san = record.san;
  game.maker.assign(record.moves.size(), MADE_BY_FILE);
  game.colour.assign(record.moves.size(), 0);
}

void note_move(bool by_engine) {
  if (game_ply < 1) return;
  const size_t index = static_cast<size_t>(game_ply - 1);
  if (game.maker.size() <= index) {
    game.maker.resize(index + 1, MADE_BY_FILE);
    game.colour.resize(index + 1, 0);
  }
  game.maker[index] = by_engine ? MADE_BY_ENGINE : MADE_BY_PLAYER;
  game.colour[index] = static_cast<signed char>(-side);
}

PgnGame console_game_as_pgn(const GameRecord& record) {
  GameRecord r = record;
  const bool same_start = !game.start.empty() && position_fields(r.start_fen) == game.start;
  if (same_start) r.start_fen = game.start + " " + game.counters;
  PgnGame own = record_as_pgn(r, player_of(WHITE, r.moves.size()), player_of(BLACK, r.moves.size()));
  if (!same_start || !game.loaded) return own;
  // The loaded game's tags, with what the record says of its start.
  PgnGame g;
  g.tags = game.tags;
  for (const char* name : {"SetUp", "FEN", "Variant"}) {
    const std::string v = own.tag(name);
    if (!v.empty()) g.set_tag(name, v);
  }
  g.result = r.san == game.loaded_san ? game.result : own.result;
  g.set_tag("Result", g.result);
  g.moves = own.moves;
  return g;
}

}  // namespace zq
