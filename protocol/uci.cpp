// UCI: the GUI owns the game and sends the whole position before every
// search; the engine answers each "go" with exactly one "bestmove".
#include "protocol/uci.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/clock.h"
#include "search/root_lines.h"
#include "search/start_up.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/time_budget.h"
#include "protocol/input.h"
#include "notation/move_text.h"
#include "protocol/protocol.h"
#include "protocol/search_limits.h"
#include "protocol/time_control.h"
#include "protocol/uci_lines.h"
#include "protocol/uci_options.h"
#include "protocol/words.h"

namespace zq {

namespace {

constexpr size_t LINE_SIZE = 131072;  // a "position" line holds a game of over 20,000 half-moves
constexpr size_t HELD_BYTES = 1 << 20;  // room for the lines that arrive while a search runs
constexpr int HELD_LINES = 1024;         // and their number

char held_text[HELD_BYTES];  // the held lines in arrival order, each ended by its NUL
size_t held_bytes = 0;       // bytes of held_text in use
int held_count = 0;          // lines held in held_text
int leave_status = -1;                   // the run's exit status once "quit" or the end of input came; -1 before

// State of the running "go".
bool stop_requested = false;  // "stop" arrived
bool wait_for_stop = false;   // "go infinite" / "go ponder": bestmove waits for stop or ponderhit

void say(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Keeps a line that arrived during a search, to be handled once it ends. A
// GUI sends a few; a flood beyond the room is told, line by line, and the
// search goes on.
void hold_line(const char* line) {
  const size_t len = std::strlen(line);
  if (held_count >= HELD_LINES || held_bytes + len + 1 > HELD_BYTES) {
    say("info string too many lines during the search: line dropped");
    return;
  }
  std::memcpy(held_text + held_bytes, line, len + 1);
  held_bytes += len + 1;
  held_count++;
}

// Moves the oldest held line to out (LINE_SIZE bytes).
void take_held_line(char* out) {
  const size_t len = std::strlen(held_text);
  std::memcpy(out, held_text, len + 1);
  std::memmove(held_text, held_text + len + 1, held_bytes - len - 1);
  held_bytes -= len + 1;
  held_count--;
}

// "quit" (status 0) or the end of input (status 1): the loop leaves once
// the running search, if any, has returned.
void leave(int status) {
  if (leave_status < 0) leave_status = status;
  stop_requested = true;
}

void position(const char* args) {
  char word[128];
  const char* p = args;
  if (!next_word(&p, word, sizeof word)) {
    say("info string position needs startpos or fen");
    return;
  }
  if (is_word(word, "startpos")) {
    setup_start_position();
  } else if (is_word(word, "fen")) {
    // The FEN runs up to the word "moves" or the end of the line.
    const char* start = skip_blanks(p);
    const char* moves = std::strstr(start, " moves");
    char fen[256];
    size_t n = moves ? static_cast<size_t>(moves - start) : std::strlen(start);
    if (n >= sizeof fen) n = sizeof fen - 1;
    std::memcpy(fen, start, n);
    fen[n] = 0;
    FenCounters counters;
    if (!parse_fen(fen, true, &counters)) {
      // The position stays as it was.
      say("info string Illegal position");
      return;
    }
    // The GUI keeps the game: its half-move clock counts towards the
    // fifty-move rule.
    fifty_clock = counters.fifty;
    p = moves ? moves : start + n;
  } else {
    std::printf("info string position: unknown word %s\n", word);
    std::fflush(stdout);
    return;
  }
  if (!next_word(&p, word, sizeof word)) return;
  if (!is_word(word, "moves")) {
    std::printf("info string position: unknown word %s\n", word);
    std::fflush(stdout);
    return;
  }
  while (next_word(&p, word, sizeof word)) {
    char text[sizeof word];
    std::memcpy(text, word, sizeof text);
    MoveTextResult r = parse_move(text);
    if (r.status == MOVE_RECORD_FULL) {
      // A game longer than the record: its first half goes, the moves since
      // the last capture or pawn move (all the repetition test reads) stay.
      forget_oldest_moves(GAME_RECORD_LIMIT / 2);
      std::memcpy(text, word, sizeof text);
      r = parse_move(text);
    }
    if (!r) {
      // The record must keep room for the search line below the game.
      if (r.status == MOVE_RECORD_FULL) std::printf("info string Game record full: no further moves accepted\n");
      std::printf("info string illegal move %s: the position stops before it\n", word);
      std::fflush(stdout);
      break;
    }
  }
  // The search has its room above the game.
  if (record_full()) forget_oldest_moves(GAME_RECORD_LIMIT / 2);
}

int legal_root_moves() {
  ply = 0;
  move_start[0] = 0;
  return count_legal_moves();
}

// Blocks until "stop", "ponderhit", "quit" or the end of input; answers
// "isready" meanwhile.
void await_stop() {
  char line[LINE_SIZE];
  while (wait_for_stop && !stop_requested) {
    if (!input_read_line(line, sizeof line)) {
      leave(1);
      return;
    }
    const char* p = line;
    char word[32];
    if (!next_word(&p, word, sizeof word)) continue;
    if (is_word(word, "isready")) say("readyok");
    else if (is_word(word, "stop") || is_word(word, "ponderhit")) stop_requested = true;
    else if (is_word(word, "quit")) leave(0);
    else hold_line(line);
  }
}

// Adds a legal root move in coordinate text to the filter of limits; false
// when the word is no legal move of the position.
bool add_search_move(const std::string& word, SearchLimits* limits) {
  const size_t len = word.size();
  if (len < 4 || len > 5 || limits->filter_count >= MAX_ROOT_FILTER) return false;
  char text[8];
  std::memcpy(text, word.c_str(), len + 1);
  const int saved_game_ply = game_ply;
  if (!parse_move(text)) return false;
  // parse_move made it: the filter keeps its squares and the promotion, the
  // board goes back.
  const UndoRec& r = undo_stack[saved_game_ply];
  limits->filter[limits->filter_count++] =
      ShortMove{r.from, r.to, 0, 0, static_cast<unsigned char>(r.promotion)};
  take_back_moves(1);
  return true;
}

void note(const std::string& text) {
  std::printf("info string %s\n", text.c_str());
  std::fflush(stdout);
}

void go(const char* args) {
  const GoWords words = parse_go(args);
  for (const std::string& n : words.notes) note(n);
  SearchLimits limits = go_limits(
      words, GoContext{side, game_ply, move_overhead_ms, multipv_lines, limit_strength ? uci_elo : 0, test_mode == 0});
  for (const std::string& m : words.moves)
    if (!add_search_move(m, &limits)) note("searchmoves: " + m + " is not a legal move here, skipped");

  stop_requested = false;
  wait_for_stop = words.infinite || words.ponder;
  if (debug_budget) {
    // The budget of this move: a ponder search takes it on "ponderhit", and
    // then runs as a search of the engine's own time.
    if (limits.hard_ms > 0)
      std::printf("info string budget %d ms hard %d ms moves_to_go %d\n", limits.ponder_hit_ms, limits.hard_ms,
                  limits.moves_to_go);
    else
      std::printf("info string budget %d ms moves_to_go %d longest %d ms\n", limits.ponder_hit_ms, limits.moves_to_go,
                  longest_search_ms(limits.ponder_hit_ms, limits.moves_to_go, false, limits.hard_deadline));
    std::fflush(stdout);
  }

  if (legal_root_moves() == 0) {
    await_stop();
    if (leave_status < 0) say("bestmove 0000");
    return;
  }
  if (record_full()) {
    // No room left for a search line: answer with the first legal move, so
    // that the GUI still gets a legal reply.
    say("info string game record full: first legal move, no search");
    await_stop();
    for (int i = move_start[0]; i < move_start[1] && leave_status < 0; i++) {
      make_move(i);
      const int legal = move_was_legal();
      unmake_move();
      if (legal) {
        std::printf("bestmove %s\n", coordinate_text(i));
        std::fflush(stdout);
        return;
      }
    }
  }
  uci_lines_start();
  const ThinkResult result = think(limits);
  uci_unsearched_move(result);
  if (!stop_requested) await_stop();
  // "quit" during the search: the GUI is gone, the answer is not wanted.
  if (leave_status < 0) uci_bestmove(result);
}

// Acts on one line, between searches: the lines that arrive during one are
// held until its bestmove. Every command finds no helper searching, so that
// none changes what a search reads under it.
void handle_line(const char* line) {
  const char* p = line;
  char word[64];
  if (!next_word(&p, word, sizeof word)) return;
  settle_search();
  if (is_word(word, "uci")) print_uci_options();
  else if (is_word(word, "isready")) {
    // The table a new game or a new size left unwritten is written now,
    // before the GUI starts a clock.
    make_tables_resident();
    say("readyok");
  } else if (is_word(word, "setoption")) set_uci_option(p);
  else if (is_word(word, "ucinewgame")) new_game();
  else if (is_word(word, "position")) position(p);
  else if (is_word(word, "go")) go(p);
  else if (is_word(word, "stop") || is_word(word, "ponderhit")) {
    // Nothing runs: nothing to stop.
  } else if (is_word(word, "quit")) leave(0);
  else if (is_word(word, "debug") || is_word(word, "register")) {
  } else {
    std::printf("info string unknown command: %s\n", word);
    std::fflush(stdout);
  }
}

}  // namespace

int uci_poll(bool) {
  char line[LINE_SIZE];
  while (input_line_ready()) {
    if (!input_read_line(line, sizeof line)) {
      leave(1);
      return 1;
    }
    const char* p = line;
    char word[32];
    if (!next_word(&p, word, sizeof word)) continue;
    if (is_word(word, "isready")) {
      say("readyok");
    } else if (is_word(word, "stop")) {
      stop_requested = true;
      return 1;
    } else if (is_word(word, "ponderhit")) {
      // The opponent played the expected move: the search goes on as a
      // normal one with the budget of this move, counted from now.
      wait_for_stop = false;
      ponder_hit();
    } else if (is_word(word, "quit")) {
      leave(0);
      return 1;
    } else {
      hold_line(line);
    }
  }
  return 0;
}

int uci_loop() {
  set_protocol(Protocol::UCI);
  print_uci_options();
  char line[LINE_SIZE];
  while (leave_status < 0) {
    while (held_count > 0 && leave_status < 0) {
      char held[LINE_SIZE];
      take_held_line(held);
      handle_line(held);
    }
    std::fflush(stdout);
    if (leave_status >= 0) break;
    if (!input_read_line(line, sizeof line)) leave(1);
    else handle_line(line);
  }
  std::fflush(stdout);
  free_tables();
  return leave_status;
}

}  // namespace zq
