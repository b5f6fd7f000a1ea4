#include "console/console.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/chess960_start.h"
#include "core/fen.h"
#include "core/game_settings.h"
#include "core/position.h"
#include "moves/game_record.h"
#include "search/start_up.h"
#include "search/think.h"
#include "search/threads.h"
#include "console/board_display.h"
#include "console/console_game.h"
#include "console/console_notation.h"
#include "protocol/input.h"
#include "notation/move_text.h"
#include "protocol/protocol.h"
#include "protocol/search_limits.h"
#include "console/test_positions.h"
#include "protocol/time_control.h"
#include "protocol/uci.h"
#include "protocol/words.h"
#include "protocol/xboard.h"

namespace zq {

namespace {

// Console command buffer: room for GUARDA or CARGA with a path as long as
// Linux takes one (4096 characters), a game number and blanks.
constexpr size_t CONSOLE_LINE = 4096 + 64;
constexpr size_t LEVEL_LINE = 256;   // "N" dialogue buffer
#ifdef ZQ_FUZZING
constexpr int AUTO_HALF_MOVES = 2;   // the fuzz build keeps each input short
#else
constexpr int AUTO_HALF_MOVES = 30;  // "AUTO": half-moves the engine plays for both sides
#endif

const char* const help_text[13] = {
    "                                                 ",
    " q, quit, exit    = exit program",
    " e2e4, e7e8q      = do a move",
    " new              = new game",
    " d                = print board",
    " auto             = auto-play 30 move",
    " test             = test diverse positions 60 s, ",
    " r                = undo a move",
    " c                = change color to play",
    " dos              = force",
    " go               = computer play",
    " n                = level (1=10s, 2=20s.. 13=ply",
    "                                                 "};
// Listed after the table above and the notation commands.
const char* const chess960_help_text[] = {" nueva960 [n]     = partida Chess960: posicion n (0 a 959), sin n al azar"};

// The end of the run: the console's own status.
int leave(int status) {
  std::fflush(stdout);
  free_tables();
  return status;
}

LineReader next_line = read_line;  // where the dialogue reads its further lines

// Prints the prompt and reads a whole number of zero or more into *n, the
// prompt again after any other answer. Returns false at end of input.
bool ask_count(const char* prompt, long* n) {
  char line[LEVEL_LINE];
  for (;;) {
    std::printf("%s", prompt);
    std::fflush(stdout);
    if (!next_line(line, sizeof line)) return false;
    upper_case(line);
    const char* p = line;
    const long long v = read_count(&p);
    if (v >= 0 && !*skip_blanks(p)) {
      *n = v > LONG_MAX ? LONG_MAX : static_cast<long>(v);
      return true;
    }
  }
}

// Returns false at end of input.
bool level_dialogue() {
  long n = 0;
  if (!ask_count(" Nivel: ", &n)) return false;
  if (n == 13) {
    long depth = 0;
    if (!ask_count(" Ply: ", &depth)) return false;
    // The search plays at least one ply and at most the deepest iteration.
    max_depth = static_cast<int>(depth > DEEPEST_ITERATION ? DEEPEST_ITERATION : depth);
    time_limit_ms = NO_TIME_LIMIT;
  } else {
    // More seconds than a budget holds mean no limit.
    if (n > NO_TIME_LIMIT / 1000) n = NO_TIME_LIMIT / 1000;
    time_limit_ms = static_cast<int>(n) * 1000;
    std::printf("Nivel= %d segundos\n", static_cast<int>(n));
  }
  return true;
}

// "NUEVA960 [n]": a new game from Chess960 start n, or a random one when
// no number follows; false when the number is none of 0 to 959.
bool new_chess960_game(const char* args) {
  const char* p = args;
  long long n = -1;
  if (*skip_blanks(p)) {
    n = read_count(&p);
    if (n < 0 || n > 959 || *skip_blanks(p)) return false;
  } else {
    n = static_cast<long long>(std::random_device{}() % 960);
  }
  chess960_game = CHESS960_ON;
  new_game();
  char fen[96];
  chess960_start_fen(static_cast<int>(n), fen);
  read_fen(fen);
  // A game like any other: the board after each move, the counters new.
  test_mode = 0;
  fifty_clock = 0;
  note_set_up(fen);
  std::printf(" Chess960: %lld\n", n);
  print_board();
  return true;
}

// "AUTO": the engine plays both sides for a fixed number of half-moves.
void auto_play() {
  force_mode = 0;
  for (int i = 0; i < AUTO_HALF_MOVES; i++) console_think();
}

}  // namespace

bool read_line(char* buf, size_t size) { return input_read_line(buf, size); }

ConsoleResult console_command(char* line, LineReader reader) {
  next_line = reader;
  // File names, FEN and SAN are read as typed.
  const std::string typed = line;
  upper_case(line);
  if (!std::strcmp(line, "XBOARD")) {
    set_protocol(Protocol::CECP);
    force_mode = 0;
    reset_time_control();
    return CONSOLE_XBOARD;
  }
  if (!std::strcmp(line, "UCI")) return CONSOLE_UCI;
  if (!std::strcmp(line, "Q") || !std::strcmp(line, "QUIT") || !std::strcmp(line, "EXIT")) return CONSOLE_QUIT;
  if (!std::strcmp(line, "HELP") || !std::strcmp(line, "AYUDA")) {
    for (const char* l : help_text) std::printf("%s\n", l);
    for (const char* l : notation_help_text) std::printf("%s\n", l);
    for (const char* l : chess960_help_text) std::printf("%s\n", l);
  } else if (!std::strcmp(line, "PONDER")) {
    ponder_enabled = 1;
  } else if (!std::strcmp(line, "TEST")) {
    run_test_positions();
    note_set_up(nullptr);
  } else if (!std::strcmp(line, "NEW")) {
    chess960_game = CHESS960_OFF;
    new_game();
    note_set_up(nullptr);
  } else if (!std::strncmp(line, "NUEVA960", 8) && (line[8] == 0 || is_blank(line[8]))) {
    if (!new_chess960_game(line + 8)) std::printf(" Chess960: un numero de 0 a 959\n");
  } else if (!std::strcmp(line, "D")) {
    print_board();
  } else if (!std::strcmp(line, "R")) {
    if (game_ply > 1) {
      take_back_moves(1);
      print_board();
    }
  } else if (!std::strcmp(line, "C")) {
    // The side to move changes and nothing else.
    set_side_to_move(-side);
  } else if (!std::strcmp(line, "GO")) {
    force_mode = 0;
    console_think();
  } else if (!std::strcmp(line, "AUTO")) {
    auto_play();
  } else if (!std::strcmp(line, "DOS")) {
    force_mode = !force_mode;
    std::printf(force_mode ? " Jugador-Jugador SI" : " Jugador-Jugador NO");
  } else if (!std::strcmp(line, "N")) {
    if (!level_dialogue()) return CONSOLE_END_OF_INPUT;
  } else if (console_notation_command(typed.c_str())) {
  } else if (const MoveTextResult r = parse_move(line); !r) {
    // Not a move in coordinates: perhaps one in SAN.
    const ConsoleSanOutcome san = r.status == MOVE_NOT_A_MOVE ? console_san_move(typed.c_str()) : CONSOLE_SAN_NOT_SAN;
    if (san == CONSOLE_SAN_NOT_SAN) {
      console_move_refusal(r);
      std::printf("Jugada ilegal o Comando no reconocido\n");
    } else if (san == CONSOLE_SAN_MADE && !force_mode) {
      print_board();
      console_think();
    }
  } else {
    note_move(false);
    if (!force_mode) {
      print_board();
      console_think();
    }
  }
  return CONSOLE_CONTINUE;
}

void console_think() {
  const ThinkResult result = think(settings_limits(current_settings()));
  if (result.outcome != THINK_MOVE || bench_mode) return;
  play_on_record(result.slot);
  note_move(true);
  if (!test_mode) print_board();
}

int console_loop() {
  set_protocol(Protocol::CONSOLE);
  char line[CONSOLE_LINE];
  for (;;) {
    std::printf("%s", "Su jugada: ");
    std::fflush(stdout);
    if (!read_line(line, sizeof line)) return leave(1);
    // No helper of the last search is still out while a command acts.
    settle_search();
    switch (console_command(line, read_line)) {
      case CONSOLE_CONTINUE: break;
      // The prompt is still open on its line: end it, so that the protocol's
      // first line ("feature ...", "id name ...") starts a line of its own
      // where the GUI can read it.
      case CONSOLE_XBOARD:
        std::printf("\n");
        return xboard_loop();
      case CONSOLE_UCI:
        std::printf("\n");
        return uci_loop();
      case CONSOLE_QUIT:
      case CONSOLE_END_OF_INPUT: return leave(1);
    }
  }
}

}  // namespace zq
