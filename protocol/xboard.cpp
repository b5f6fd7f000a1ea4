// The protocol loop: one command or move word per line, answered in the
// protocol's English words; the search's hooks print the "move" and thinking
// lines, and the loop plays the move.
#include "protocol/xboard.h"

#include <cstdio>
#include <cstring>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/position.h"
#include "moves/game_record.h"
#include "search/start_up.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/time_budget.h"
#include "protocol/held_lines.h"
#include "protocol/input.h"
#include "protocol/knowledge_files.h"
#include "notation/move_text.h"
#include "protocol/refusals.h"
#include "protocol/search_limits.h"
#include "protocol/time_control.h"
#include "protocol/words.h"

namespace zq {

int offer_chess960 = 0;

namespace {

constexpr size_t PROTOCOL_LINE = 256;  // line and word buffers; longer lines are cut, the rest dropped
const char* const ENGINE_VERSION = "2023";

// Words that are read and need nothing done.
const char* const ignored_words[] = {"accepted", "rejected", "xboard", "post",     "nopost", ".",     "pause",
                                     "draw",     "rating",   "resume", "?",        "computer", "random"};

bool is_ignored(const char* word) {
  for (const char* w : ignored_words)
    if (!std::strcmp(word, w)) return true;
  return false;
}

void print_features() {
  std::printf("feature name=0 myname=\"Zanquira_II %s\"\n", ENGINE_VERSION);
  std::printf("feature setboard=1 playother=1 colors=0 reuse=0\n");
  // A string feature is quoted: XBoard rejects the bare word.
  std::printf("feature analyze=1 ping=1 draw=0 variants=%s\n",
              offer_chess960 ? "\"normal,fischerandom\"" : "\"normal\"");
  std::printf("feature sigint=0 sigterm=0 ics=0 done=1\n");
}

// True when the first word of args is name.
bool first_word_is(const char* args, const char* name) {
  char w[PROTOCOL_LINE];
  return next_word(&args, w, sizeof w) && is_word(w, name);
}

}  // namespace

void cecp_move_refusal(const MoveTextResult& result) {
  // The record must keep room for the search line below the game.
  if (result.status == MOVE_RECORD_FULL) std::printf("tellusererror Game record full: no further moves accepted\n");
  say_king_in_check(result);
}

namespace {

// A word that is no command: a move, or an error line.
void user_move(char* word) {
  const MoveTextResult r = parse_move(word);
  if (!r) {
    cecp_move_refusal(r);
    if (r.status == MOVE_RECORD_FULL) return;
    lower_case(word);
    std::printf("Error (unknown command): %s\n", word);
    return;
  }
  if (analyze_mode || (!force_mode && engine_side == side)) {
    pondering = 0;
    xboard_think();
  }
}

// Words that end a search whose move the GUI no longer wants: it is not
// played and no "move" line is printed.
const char* const voiding_words[] = {"new", "force", "result", "setboard", "undo", "remove", "quit"};

bool is_voiding(const char* word) {
  for (const char* w : voiding_words)
    if (!std::strcmp(word, w)) return true;
  return false;
}

// An analysis stopped by held lines: it goes on once they are acted on.
bool resume_analysis = false;
// The budget that "analyze" lifted; leaving the analysis restores it.
int budget_before_analysis = 0;

void leave_analysis() {
  if (!analyze_mode) return;
  analyze_mode = 0;
  time_limit_ms = budget_before_analysis;
}

// The next line: one the search's poll held, else one from the input.
bool read_protocol_line(char* line, size_t size) {
  return take_held_line(line, size) || input_read_line(line, size);
}

}  // namespace

SearchLineEffect search_line_effect(const char* line, bool analysing) {
  char word[PROTOCOL_LINE];
  const char* args = line;
  if (!next_word(&args, word, sizeof word)) return LINE_DROPPED;
  if (!std::strcmp(word, "?")) return LINE_MOVE_NOW;
  if (is_ignored(word)) return LINE_DROPPED;
  // An analysis ends on its own only at "exit": every other line is acted
  // on at once, and the analysis then goes on.
  if (analysing) return LINE_STOPS;
  if (!std::strcmp(word, "exit")) return LINE_STOPS;
  if (is_voiding(word)) return LINE_VOIDS;
  return LINE_HELD;
}

void xboard_think() {
  for (;;) {
    SearchLimits limits = settings_limits(current_settings());
    // An analysis runs until it is stopped, whatever clock command came in it.
    if (analyze_mode) limits.time_limit_ms = NO_TIME_LIMIT;
    if (debug_budget && !limits.ponder && !limits.analyse) {
      std::printf("# budget %d ms moves_to_go %d longest %d ms\n", limits.time_limit_ms, limits.moves_to_go,
                  longest_search_ms(limits.time_limit_ms, limits.moves_to_go, false, limits.hard_deadline));
      std::fflush(stdout);
    }
    held_move_void = false;
    const ThinkResult result = think(limits);
    resume_analysis = analyze_mode && held_line_count() > 0;
    if (result.outcome != THINK_MOVE || pondering || analyze_mode || held_move_void) return;
    play_on_record(result.slot);
    // Thinking on the opponent's time: a ponder search follows the move,
    // unless lines came during the search.
    if (ponder_enabled != 1 || moves_to_go <= 2 || held_line_count() > 0) return;
    pondering = 1;
  }
}

XboardResult xboard_command(char* line) {
  char word[PROTOCOL_LINE];
  const char* args = line;
  if (!next_word(&args, word, sizeof word)) return XBOARD_CONTINUE;

  if (!std::strcmp(word, "protover")) {
    print_features();
    repeat_file_faults_for_cecp();
  } else if (is_ignored(word)) {
  } else if (!std::strcmp(word, "ping")) {
    std::printf("pong %d\n", protocol_number(&args));
  } else if (!std::strcmp(word, "setboard")) {
    // A depth limit holds for the new position: XBoard sends "sd" first.
    const int depth = max_depth;
    if (!parse_fen(skip_blanks(args))) say_illegal_position();
    max_depth = depth;
  } else if (!std::strcmp(word, "quit")) {
    return XBOARD_QUIT;
  } else if (!std::strcmp(word, "undo")) {
    take_back_moves(1);
  } else if (!std::strcmp(word, "remove")) {
    take_back_moves(2);
  } else if (!std::strcmp(word, "white")) {
    set_side_to_move(WHITE);
    engine_side = BLACK;
  } else if (!std::strcmp(word, "black")) {
    set_side_to_move(BLACK);
    engine_side = WHITE;
  } else if (!std::strcmp(word, "playother")) {
    force_mode = 0;
    engine_side = side == WHITE ? BLACK : WHITE;
  } else if (!std::strcmp(word, "new")) {
    chess960_game = CHESS960_OFF;
    new_game();
  } else if (!std::strcmp(word, "variant") && first_word_is(args, "fischerandom")) {
    // The GUI's setboard with the start position follows; until then the
    // classical start castles by the same rules.
    chess960_game = CHESS960_ON;
    chess960 = 1;
  } else if (!std::strcmp(word, "easy")) {
    ponder_enabled = 0;
  } else if (!std::strcmp(word, "hard")) {
    ponder_enabled = 1;
  } else if (!std::strcmp(word, "force")) {
    force_mode = 1;
    engine_side = NO_SIDE;
  } else if (!std::strcmp(word, "analyze")) {
    if (!analyze_mode) budget_before_analysis = time_limit_ms;
    ponder_enabled = 0;
    analyze_mode = 1;
    engine_side = NO_SIDE;
    time_limit_ms = NO_TIME_LIMIT;
    pondering = 0;
    xboard_think();
  } else if (!std::strcmp(word, "exit")) {
    // The analysis has stopped; its mode ends with it.
    leave_analysis();
  } else if (!std::strcmp(word, "go")) {
    leave_analysis();
    force_mode = 0;
    engine_side = side;
    pondering = 0;
    xboard_think();
  } else if (!std::strcmp(word, "result")) {
    force_mode = 1;
    engine_side = NO_SIDE;
  } else if (!std::strcmp(word, "sd")) {
    int depth = protocol_number(&args);
    if (depth < 1) depth = 1;
    if (depth > DEEPEST_ITERATION) depth = DEEPEST_ITERATION;
    max_depth = depth;
    time_limit_ms = NO_TIME_LIMIT;
  } else if (!std::strcmp(word, "st")) {
    int seconds = protocol_number(&args);
    if (seconds < 0) seconds = 0;
    if (seconds > NO_TIME_LIMIT / 1000) seconds = NO_TIME_LIMIT / 1000;
    time_limit_ms = seconds * 1000;
    protocol_hard_ms = 0;
    protocol_move_time_ms = time_limit_ms;
  } else if (!std::strcmp(word, "level")) {
    protocol_level(line);
  } else if (!std::strcmp(word, "otim")) {
    protocol_otim(line);
  } else if (!std::strcmp(word, "time")) {
    protocol_time(line);
  } else {
    user_move(word);
  }
  return XBOARD_CONTINUE;
}

int xboard_loop() {
  char line[PROTOCOL_LINE];
  for (;;) {
    std::fflush(stdout);
    if (resume_analysis && held_line_count() == 0 && !input_line_ready()) {
      resume_analysis = false;
      if (analyze_mode) {
        pondering = 0;
        xboard_think();
      }
      continue;
    }
    if (!read_protocol_line(line, sizeof line)) {
      free_tables();
      return 1;
    }
    // No helper of the last search is still out while a command acts.
    settle_search();
    if (xboard_command(line) == XBOARD_QUIT) {
      std::fflush(stdout);
      return 0;
    }
  }
}

}  // namespace zq
