#include "console/console_notation.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/bounded_file.h"
#include "core/fen.h"
#include "core/game_settings.h"
#include "core/position.h"
#include "moves/game_record.h"
#include "notation/san.h"
#include "search/start_up.h"
#include "console/board_display.h"
#include "console/console_game.h"
#include "notation/move_text.h"
#include "notation/pgn.h"
#include "protocol/refusals.h"
#include "notation/saved_game.h"
#include "protocol/words.h"

namespace zq {

const char* const notation_help_text[6] = {
    " e4, Cf3, O-O     = jugada en notacion algebraica",
    " fen              = muestra la posicion (FEN)",
    " fen <fen>        = coloca una posicion",
    " guarda <fichero> = guarda la partida (PGN)",
    " carga <fichero> [n] = carga la partida n de un PGN",
    " jugadas          = lista las jugadas"};

namespace {

constexpr size_t WORD = 16;
constexpr size_t LIST_WIDTH = 79;

void show_fen() {
  char fen[FEN_TEXT_SIZE];
  write_fen(fen, full_move_number());
  std::printf("%s\n", fen);
}

void set_up_fen(const char* text) {
  const int depth = max_depth;
  if (!parse_fen(text)) {
    // A refused FEN leaves the game as it was.
    std::printf("\nPosicion ilegal: sigue la partida\n");
    return;
  }
  max_depth = depth;
  note_set_up(text);
  print_board();
}

#ifdef ZQ_FUZZING
// The fuzz build touches no file: GUARDA keeps the text, CARGA reads it back.
std::string fuzz_file;
bool write_text(const char*, const std::string& text) {
  fuzz_file = text;
  return true;
}
bool read_text(const std::string&, std::string* text) {
  *text = fuzz_file;
  return true;
}
#else
bool write_text(const char* name, const std::string& text) {
  std::FILE* f = std::fopen(name, "w");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}
// Only a regular file is read, and not one larger than a PGN file should be.
bool read_text(const std::string& name, std::string* text) {
  std::string why;
  return read_bounded_file(name.c_str(), MAX_PGN_FILE_BYTES, text, &why);
}
#endif

void save_game(const char* name) {
  const GameRecord record = read_game_record(SAN_ENGLISH);
  if (!write_text(name, write_pgn(console_game_as_pgn(record)))) {
    std::printf("\nNo se puede escribir %s\n", name);
    return;
  }
  std::printf("\nPartida guardada en %s\n", name);
}

void load_game(const std::string& name, long long number) {
  std::string text;
  if (!read_text(name, &text)) {
    std::printf("\nNo se puede leer %s\n", name.c_str());
    return;
  }
  const PgnFile file = read_pgn(text, false);
  for (const PgnError& e : file.errors) {
    if (e.game != number) continue;
    std::printf("\n%s, linea %d: %s\n", name.c_str(), e.line, pgn_error_words(e, true).c_str());
    return;
  }
  for (const PgnGame& g : file.games) {
    if (g.number != number) continue;
    const GameRecord kept = read_game_record(SAN_ENGLISH);
    // The file's variant is the game's: its castlings are read by its rules.
    chess960_game = pgn_is_chess960(g) ? CHESS960_ON : CHESS960_OFF;
    PgnError e;
    const bool played = play_pgn_game(g, &e);
    // A new position, loaded or given back: no table entry of the old one.
    if (!played) restore_game_record(kept);
    clear_hash_tables();
    if (!played) {
      std::printf("\n%s, linea %d: %s\n", name.c_str(), e.line, pgn_error_words(e, true).c_str());
      return;
    }
    note_loaded_game(g);
    print_board();
    return;
  }
  std::printf("\nNo hay partida %lld en %s\n", number, name.c_str());
}

void list_moves() {
  const GameRecord record = read_game_record(SAN_SPANISH);
  // The move number of the first move: the record starts at 1 with the
  // colour its FEN gives.
  const bool black_first = record.start_fen.find(" b ") != std::string::npos;
  std::string line;
  int half = black_first ? 1 : 0;
  for (size_t i = 0; i < record.san.size(); i++, half++) {
    std::string token;
    if (half % 2 == 0) token = std::to_string(half / 2 + 1) + ". ";
    else if (i == 0) token = std::to_string(half / 2 + 1) + "... ";
    token += record.san[i];
    if (!line.empty() && line.size() + 1 + token.size() > LIST_WIDTH) {
      std::printf("%s\n", line.c_str());
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += token;
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace

bool console_notation_command(const char* line) {
  const char* p = line;
  char word[WORD];
  if (!next_word(&p, word, sizeof word)) return false;
  upper_case(word);
  const char* rest = skip_blanks(p);
  if (is_word(word, "FEN")) {
    if (*rest) set_up_fen(rest);
    else show_fen();
    return true;
  }
  if (is_word(word, "JUGADAS") && !*rest) {
    list_moves();
    return true;
  }
  if (is_word(word, "GUARDA") && *rest) {
    std::string name = rest;
    while (!name.empty() && is_blank(name.back())) name.pop_back();
    save_game(name.c_str());
    return true;
  }
  if (is_word(word, "CARGA") && *rest) {
    // The last word, when it is a number, is the game's; the rest the name.
    std::string name = rest;
    while (!name.empty() && is_blank(name.back())) name.pop_back();
    long long number = 1;
    const size_t blank = name.find_last_of(" \t");
    if (blank != std::string::npos) {
      const char* q = name.c_str() + blank + 1;
      const long long n = read_count(&q);
      if (n >= 0 && !*skip_blanks(q)) {
        number = n;
        name.erase(blank);
        while (!name.empty() && is_blank(name.back())) name.pop_back();
      }
    }
    load_game(name, number);
    return true;
  }
  return false;
}

void console_move_refusal(const MoveTextResult& result) {
  // The record must keep room for the search line below the game.
  if (result.status == MOVE_RECORD_FULL) std::printf("\nPartida demasiado larga: no se admiten mas jugadas\n");
  say_king_in_check(result);
}

ConsoleSanOutcome console_san_move(const char* line) {
  const char* text = skip_blanks(line);
  if (!*text) return CONSOLE_SAN_NOT_SAN;
  // Two squares are a coordinate move, refused as such.
  auto square_at = [](const char* t) {
    const char f = static_cast<char>(t[0] | 0x20);
    return f >= 'a' && f <= 'h' && t[1] >= '1' && t[1] <= '8';
  };
  if (std::strlen(text) >= 4 && square_at(text) && square_at(text + 2)) return CONSOLE_SAN_NOT_SAN;
  ply = 0;
  move_start[0] = 0;
  const SanResult r = read_san(text, SAN_SPANISH);
  if (r.status == SAN_UNREADABLE) return CONSOLE_SAN_NOT_SAN;
  if (!r) {
    say_san_refusal(r);
    return CONSOLE_SAN_REFUSED;
  }
  if (record_full()) {
    console_move_refusal(MoveTextResult{MOVE_RECORD_FULL, 0, 0});
    return CONSOLE_SAN_REFUSED;
  }
  play_on_record(r.index);
  note_move(false);
  return CONSOLE_SAN_MADE;
}

}  // namespace zq
