// UCI: the GUI owns the game and sends the whole position before every
// search; the engine answers each "go" with exactly one "bestmove".
#include "search/start_up.h"
#include "ui/uci.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "core/score.h"
#include "core/style.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/clock.h"
#include "search/memory.h"
#include "search/root_lines.h"
#include "search/opening_book.h"
#include "search/tablebase.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/time_budget.h"
#include "search/tt.h"
#include "ui/clock.h"
#include "ui/input.h"
#include "ui/knowledge_files.h"
#include "ui/move_text.h"
#include "ui/perft.h"
#include "ui/protocol.h"
#include "ui/refusals.h"
#include "ui/time_control.h"

namespace zq {

int uci_hard_deadline = 0;

namespace {

constexpr size_t LINE_SIZE = 16384;   // a "position" line holds a game up to the record limit
constexpr int PENDING_LINES = 16;     // lines kept while a search runs
constexpr size_t PV_TEXT = 8 * (MAX_PLY + 2);  // " pv" and a key text per move of a line
constexpr long long MAX_CLOCK_CS = 200000000;  // larger clocks count as this many centiseconds
constexpr int MOVE_OVERHEAD_MAX_MS = 5000;
constexpr int LEAST_CLOCK_MS = 10;  // a clock that the overhead would empty counts as this much

int move_overhead_ms = 0;     // "Move Overhead": kept off the engine's clock for the transport
bool limit_strength = false;  // "UCI_LimitStrength"
int uci_elo = STRENGTH_ELO_MIN;  // "UCI_Elo": the strength when it is limited

char pending[PENDING_LINES][LINE_SIZE];  // [i]: a line that arrived during a search, in order
int pending_count = 0;                   // lines held in pending

// State of the running "go".
bool stop_requested = false;  // "stop" arrived
bool wait_for_stop = false;   // "go infinite" / "go ponder": bestmove waits for stop or ponderhit
int ponder_budget_ms = 0;     // budget a ponder search takes on "ponderhit"
int last_depth = 1;           // depth of the last "info" line
int last_score = 0;           // score of the last "info" line
bool line_shown = false;      // an "info" line has been printed for this "go"
char last_pv[PV_TEXT];        // the " pv ..." part of the last "info" line

// One "info" line with row 0 of pv_table as its line; multipv above 0
// numbers it among several lines.
void info_line(int depth, int score, int multipv = 0);
// The " pv ..." part of an "info" line for row 0 of pv_table, or "" when
// the row is empty.
void pv_text(char* text, size_t size);

void say(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

const char* skip_blanks(const char* p) {
  while (*p == ' ' || *p == '\t') p++;
  return p;
}

// The next blank-delimited word of *p into word; false when there is none.
bool next_word(const char** p, char* word, size_t size) {
  const char* s = skip_blanks(*p);
  if (!*s) return false;
  size_t n = 0;
  while (*s && *s != ' ' && *s != '\t') {
    if (n + 1 < size) word[n++] = *s;
    s++;
  }
  word[n] = 0;
  *p = s;
  return true;
}

bool is(const char* word, const char* name) { return std::strcmp(word, name) == 0; }

// A whole non-negative number, or -1 when the word is not one.
long long read_count(const char** p) {
  char word[64];
  if (!next_word(p, word, sizeof word)) return -1;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(word, &end, 10);
  if (end == word || *end || errno) return -1;
  return v;
}

// Text of a move key for "pv" and "ponder"; a pawn reaching the last rank
// is shown as a queen promotion (the key keeps no promotion kind).
const char* key_text(const ShortMove& m) {
  static char text[8];
  std::snprintf(text, sizeof text, "%s", square_name(m.from));
  std::snprintf(text + 2, sizeof text - 2, "%s", square_name(m.to));
  if (m.piece == PAWN && (m.to / 10 == 9 || m.to / 10 == 2)) {
    text[4] = 'q';
    text[5] = 0;
  }
  return text;
}

void print_options() {
  say("id name Zanquira II 2023");
  say("id author the Zanquira II developers");
  std::printf("option name Hash type spin default %d min 1 max %d\n", HASH_DEFAULT_MB, HASH_MAX_MB);
  std::printf("option name Threads type spin default 1 min 1 max %d\n", MAX_THREADS);
  say("option name Ponder type check default false");
  say("option name Clear Hash type button");
  std::printf("option name MultiPV type spin default 1 min 1 max %d\n", MAX_LINES);
  std::printf("option name Move Overhead type spin default 0 min 0 max %d\n", MOVE_OVERHEAD_MAX_MS);
  say("option name UCI_LimitStrength type check default false");
  std::printf("option name UCI_Elo type spin default %d min %d max %d\n", STRENGTH_ELO_MIN, STRENGTH_ELO_MIN,
              STRENGTH_ELO_MAX);
  say("option name OwnBook type check default true");
  say("option name BookFile type string default <empty>");
  say("option name UCI_AnalyseMode type check default false");
  say("option name Style type combo default classic var classic var strong");
  if (tablebases_built_in()) {
    say("option name GaviotaTbPath type string default <empty>");
    std::printf("option name GaviotaTbCache type spin default %d min 1 max %d\n", TABLEBASE_CACHE_DEFAULT_MB,
                TABLEBASE_CACHE_MAX_MB);
  }
  say("uciok");
}

void set_hash(long long mb) {
  if (mb < 1) mb = 1;
  if (mb > HASH_MAX_MB) mb = HASH_MAX_MB;
  wait_helpers();
  if (!resize_tt(static_cast<uint64_t>(mb) * 1024 * 1024 / sizeof(TTEntry))) {
    std::printf("info string Hash %lld MB: not enough memory, the table keeps its size\n", mb);
    std::fflush(stdout);
  }
}

// A spin option's value within [low, high], or -1 after an "info string"
// that says what was refused.
long long spin_value(const char* option, const char* v, long long low, long long high) {
  const char* p = v;
  const long long n = read_count(&p);
  if (n < 0 || *skip_blanks(p) || n < low || n > high) {
    std::printf("info string %s: value \"%s\" refused, a whole number from %lld to %lld is needed\n", option,
                skip_blanks(v), low, high);
    std::fflush(stdout);
    return -1;
  }
  return n;
}

// A check option's value: 1 for true, 0 for false, -1 after an "info
// string" that says what was refused.
int check_value(const char* option, const char* v) {
  char word[16] = "";
  const char* p = v;
  next_word(&p, word, sizeof word);
  for (char* c = word; *c; c++) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  if (is(word, "true") && !*skip_blanks(p)) return 1;
  if (is(word, "false") && !*skip_blanks(p)) return 0;
  std::printf("info string %s: value \"%s\" refused, true or false is needed\n", option, skip_blanks(v));
  std::fflush(stdout);
  return -1;
}

// A file or folder value: the rest of the line without its outer blanks;
// "<empty>" (as GUIs send the default) means none.
const char* file_value(const char* v) {
  static char text[LINE_SIZE];
  v = skip_blanks(v);
  std::snprintf(text, sizeof text, "%s", v);
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n'))
    text[--n] = 0;
  if (is(text, "<empty>")) text[0] = 0;
  return text;
}

void setoption(const char* args) {
  // "setoption name <id> [value <x>]"; the id may hold blanks.
  const char* name = std::strstr(args, "name");
  if (!name) {
    say("info string setoption without a name");
    return;
  }
  name = skip_blanks(name + 4);
  const char* value = std::strstr(name, " value");
  char id[64];
  size_t n = static_cast<size_t>(value ? value - name : static_cast<long>(std::strlen(name)));
  if (n >= sizeof id) n = sizeof id - 1;
  std::memcpy(id, name, n);
  id[n] = 0;
  while (n > 0 && (id[n - 1] == ' ' || id[n - 1] == '\t')) id[--n] = 0;
  for (char* c = id; *c; c++) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  const char* v = value ? value + 6 : "";
  if (is(id, "hash")) {
    long long mb = read_count(&v);
    if (mb < 0)
      say("info string Hash needs a number of megabytes");
    else
      set_hash(mb);
  } else if (is(id, "threads")) {
    const long long count = spin_value("Threads", v, 1, MAX_THREADS);
    if (count > 0) set_threads(static_cast<int>(count));
  } else if (is(id, "clear hash")) {
    wait_helpers();
    tt_dirty = eval_cache_dirty = true;
    clear_hash_tables();
  } else if (is(id, "ownbook")) {
    const int on = check_value("OwnBook", v);
    if (on >= 0) own_book = on;
  } else if (is(id, "uci_analysemode")) {
    const int on = check_value("UCI_AnalyseMode", v);
    if (on >= 0) book_for_analysis = on;
  } else if (is(id, "bookfile")) {
    set_book_file(file_value(v));
  } else if (is(id, "gaviotatbpath") && tablebases_built_in()) {
    set_tablebase_paths(file_value(v));
  } else if (is(id, "gaviotatbcache") && tablebases_built_in()) {
    const long long mb = spin_value("GaviotaTbCache", v, 1, TABLEBASE_CACHE_MAX_MB);
    if (mb > 0) set_tablebase_cache(static_cast<int>(mb));
  } else if (is(id, "ponder")) {
    // The GUI decides when to ponder; nothing to keep.
  } else if (is(id, "multipv")) {
    const long long value_n = spin_value("MultiPV", v, 1, MAX_LINES);
    if (value_n > 0) lines_wanted = static_cast<int>(value_n);
  } else if (is(id, "move overhead")) {
    const long long value_n = spin_value("Move Overhead", v, 0, MOVE_OVERHEAD_MAX_MS);
    if (value_n >= 0) move_overhead_ms = static_cast<int>(value_n);
  } else if (is(id, "uci_limitstrength")) {
    const int b = check_value("UCI_LimitStrength", v);
    if (b >= 0) limit_strength = b == 1;
  } else if (is(id, "uci_elo")) {
    const long long value_n = spin_value("UCI_Elo", v, STRENGTH_ELO_MIN, STRENGTH_ELO_MAX);
    if (value_n > 0) uci_elo = static_cast<int>(value_n);
  } else if (is(id, "style")) {
    const char* name = file_value(v);
    if (!parse_style(name, &play_style)) {
      std::printf("info string Style: value \"%s\" refused, classic or strong is needed\n", name);
      std::fflush(stdout);
    }
  } else {
    std::printf("info string unknown option: %s\n", id);
    std::fflush(stdout);
  }
}

void new_game() {
  free_tables();
  init_engine();
}

void position(const char* args) {
  char word[128];
  const char* p = args;
  if (!next_word(&p, word, sizeof word)) {
    say("info string position needs startpos or fen");
    return;
  }
  if (is(word, "startpos")) {
    setup_start_position();
  } else if (is(word, "fen")) {
    // The FEN runs up to the word "moves" or the end of the line.
    const char* start = skip_blanks(p);
    const char* moves = std::strstr(start, " moves");
    char fen[256];
    size_t n = moves ? static_cast<size_t>(moves - start) : std::strlen(start);
    if (n >= sizeof fen) n = sizeof fen - 1;
    std::memcpy(fen, start, n);
    fen[n] = 0;
    if (!parse_fen(fen, true)) {
      // parse_fen has left the start position.
      say_illegal_position();
      return;
    }
    p = moves ? moves : start + n;
  } else {
    std::printf("info string position: unknown word %s\n", word);
    std::fflush(stdout);
    return;
  }
  if (!next_word(&p, word, sizeof word)) return;
  if (!is(word, "moves")) {
    std::printf("info string position: unknown word %s\n", word);
    std::fflush(stdout);
    return;
  }
  while (next_word(&p, word, sizeof word)) {
    char text[sizeof word];
    std::memcpy(text, word, sizeof text);
    if (const MoveTextResult r = parse_move(text); !r) {
      say_move_refusal(r);
      std::printf("info string illegal move %s: the position stops before it\n", word);
      std::fflush(stdout);
      break;
    }
  }
  ply = 0;
}

int legal_root_moves() {
  ply = 0;
  move_start[0] = 0;
  return count_legal_moves();
}

void handle_line(char* line);

// Blocks until "stop", "ponderhit" or "quit"; answers "isready" meanwhile.
void await_stop() {
  char line[LINE_SIZE];
  while (wait_for_stop && !stop_requested) {
    if (!input_read_line(line, sizeof line)) std::exit(1);
    const char* p = line;
    char word[32];
    if (!next_word(&p, word, sizeof word)) continue;
    if (is(word, "isready")) say("readyok");
    else if (is(word, "stop") || is(word, "ponderhit")) stop_requested = true;
    else if (is(word, "quit")) std::exit(0);
    else if (pending_count < PENDING_LINES) std::snprintf(pending[pending_count++], LINE_SIZE, "%s", line);
  }
}

// Adds a legal root move in coordinate text to the search's filter; false
// when the word is no legal move of the position.
bool add_search_move(const char* word) {
  const size_t len = std::strlen(word);
  if (len < 4 || len > 5 || root_filter_count >= MAX_ROOT_FILTER) return false;
  char text[8];
  std::memcpy(text, word, len + 1);
  const int saved_game_ply = game_ply;
  if (!parse_move(text)) return false;
  // parse_move made it: the filter keeps its squares, the board goes back.
  const UndoRec& r = undo_stack[saved_game_ply];
  root_filter[root_filter_count++] = ShortMove{r.from, r.to, 0, 0};
  unmake_move();
  ply = 0;
  return true;
}

void go(const char* args) {
  long long wtime = -1, btime = -1, winc = 0, binc = 0, movestogo = 0, movetime = -1, depth = -1;
  long long node_limit = 0, mate = -1;
  bool infinite = false, ponder = false;
  bool listing_moves = false;  // the words after "searchmoves" are moves
  root_filter_count = 0;
  char word[64];
  const char* p = args;
  while (next_word(&p, word, sizeof word)) {
    if (listing_moves && add_search_move(word)) continue;
    long long* target = nullptr;
    if (is(word, "wtime")) target = &wtime;
    else if (is(word, "btime")) target = &btime;
    else if (is(word, "winc")) target = &winc;
    else if (is(word, "binc")) target = &binc;
    else if (is(word, "movestogo")) target = &movestogo;
    else if (is(word, "movetime")) target = &movetime;
    else if (is(word, "depth")) target = &depth;
    else if (is(word, "nodes")) target = &node_limit;
    else if (is(word, "mate")) target = &mate;
    else if (is(word, "infinite")) infinite = true;
    else if (is(word, "ponder")) ponder = true;
    else if (is(word, "searchmoves")) listing_moves = true;
    else if (listing_moves) {
      std::printf("info string searchmoves: %s is not a legal move here, skipped\n", word);
      std::fflush(stdout);
    } else {
      std::printf("info string go: unknown word %s\n", word);
      std::fflush(stdout);
    }
    if (target) listing_moves = false;
    if (target) {
      const char* before = p;
      long long v = read_count(&p);
      if (v < 0) {
        std::printf("info string go %s needs a number\n", word);
        std::fflush(stdout);
        p = before;
        v = 0;
      }
      *target = v;
    }
  }

  const long long own = side == WHITE ? wtime : btime;
  const long long opp = side == WHITE ? btime : wtime;
  const long long inc = side == WHITE ? winc : binc;
  auto clamp_int = [](long long v) { return static_cast<int>(v > 2000000000LL ? 2000000000LL : v); };

  max_depth = 60;
  if (depth > 0) max_depth = clamp_int(depth > 60 ? 60 : depth);
  if (depth == 0) max_depth = 1;
  if (mate > 0) max_depth = clamp_int(2 * mate > 60 ? 60 : 2 * mate);
  node_limit_all = static_cast<uint64_t>(node_limit);
  uci_hard_deadline = 0;
  time_limit_ms = NO_TIME_LIMIT;
  time_hard_ms = 0;
  moves_to_go = 20;
  const bool strong = play_style == Style::strong;
  if (movetime >= 0) {
    time_limit_ms = movetime < 1 ? 1 : clamp_int(movetime);
    // The strong style spends the move time whole: the overhead comes off it.
    if (strong && move_overhead_ms > 0)
      time_limit_ms = time_limit_ms - move_overhead_ms < 1 ? 1 : time_limit_ms - move_overhead_ms;
    uci_hard_deadline = 1;
  } else if (own >= 0) {
    // The budget rule of the protocol's clock, on clocks counted in whole
    // centiseconds as that clock counts them.
    auto centiseconds_ms = [](long long ms) {
      const long long cs = ms / 10;
      return static_cast<int>(cs > MAX_CLOCK_CS ? MAX_CLOCK_CS : cs) * 10;
    };
    const int control = movestogo > 0 ? clamp_int(movestogo + game_ply / 2 + (side == WHITE ? 1 : 0)) : 0;
    // The overhead is time the engine never sees: off its clock first.
    long long clock = own;
    if (move_overhead_ms > 0) clock = own - move_overhead_ms < LEAST_CLOCK_MS ? LEAST_CLOCK_MS : own - move_overhead_ms;
    const ClockState state{centiseconds_ms(clock), centiseconds_ms(opp < 0 ? own : opp), clamp_int(inc), control,
                           control,           game_ply,
                           side};
    const TimeBudget b = strong ? strong_time_budget(state) : time_budget(state);
    if (b.counts_moves) moves_to_go = b.moves_to_go;
    time_limit_ms = b.limit_ms;
    time_hard_ms = b.hard_ms;
  }

  stop_requested = false;
  wait_for_stop = infinite || ponder;
  ponder_budget_ms = time_limit_ms;
  ponder_enabled = 0;
  analyze_mode = infinite || ponder || (movetime < 0 && own < 0 && depth < 0 && mate < 0 && node_limit == 0);
  pondering = ponder ? 1 : 0;
  if (ponder) time_limit_ms = NO_TIME_LIMIT;
  if (debug_budget) {
    // The budget of this move: a ponder search takes it on "ponderhit".
    if (time_hard_ms > 0)
      std::printf("info string budget %d ms hard %d ms moves_to_go %d\n", ponder_budget_ms, time_hard_ms, moves_to_go);
    else
      std::printf("info string budget %d ms moves_to_go %d\n", ponder_budget_ms, moves_to_go);
    std::fflush(stdout);
  }

  if (legal_root_moves() == 0) {
    await_stop();
    say("bestmove 0000");
    return;
  }
  if (record_full()) {
    // No room left for a search line: answer with the first legal move, so
    // that the GUI still gets a legal reply.
    say("info string game record full: first legal move, no search");
    await_stop();
    for (int i = move_start[0]; i < move_start[1]; i++) {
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
  last_depth = 1;
  last_score = 0;
  line_shown = false;
  strength_elo = limit_strength ? uci_elo : 0;
  const ThinkResult result = think();
  root_filter_count = 0;
  if (result.from_book_file) {
    std::printf("info string book move %s\n", coordinate_text(result.slot));
    last_score = 0;
  }
  if (result.from_tablebase) last_score = result.score;
  if (!stop_requested) await_stop();

  // A search stopped before its first line, or whose line changed since
  // (stopped in a re-search), still tells the GUI what it plays.
  char pv[PV_TEXT];
  pv_text(pv, sizeof pv);
  if (!line_shown || std::strcmp(pv, last_pv) != 0) info_line(last_depth, last_score);
  ply = 0;
  std::printf("bestmove %s", coordinate_text(result.slot));
  if (result.ponder.from) std::printf(" ponder %s", key_text(result.ponder));
  std::printf("\n");
  std::fflush(stdout);
  pondering = 0;
  analyze_mode = 0;
  node_limit_all = 0;
  uci_hard_deadline = 0;
}

void handle_line(char* line) {
  const char* p = line;
  char word[64];
  if (!next_word(&p, word, sizeof word)) return;
  if (is(word, "uci")) print_options();
  else if (is(word, "isready")) say("readyok");
  else if (is(word, "setoption")) setoption(p);
  else if (is(word, "ucinewgame")) new_game();
  else if (is(word, "position")) position(p);
  else if (is(word, "go")) go(p);
  else if (is(word, "stop") || is(word, "ponderhit")) {
    // Nothing runs: nothing to stop.
  } else if (is(word, "quit")) std::exit(0);
  else if (is(word, "debug") || is(word, "register")) {
  } else {
    std::printf("info string unknown command: %s\n", word);
    std::fflush(stdout);
  }
}

}  // namespace

int uci_poll(bool) {
  char line[LINE_SIZE];
  while (input_line_ready()) {
    if (!input_read_line(line, sizeof line)) std::exit(1);
    const char* p = line;
    char word[32];
    if (!next_word(&p, word, sizeof word)) continue;
    if (is(word, "isready")) {
      say("readyok");
    } else if (is(word, "stop")) {
      stop_requested = true;
      return 1;
    } else if (is(word, "ponderhit")) {
      // The opponent played the expected move: the search goes on as a
      // normal one with the budget of this move, counted from now.
      pondering = 0;
      wait_for_stop = false;
      analyze_mode = 0;
      time_limit_ms = ponder_budget_ms;
      search_start_ms = now_ms();
      deadline_ms = search_start_ms + time_limit_ms;
    } else if (is(word, "quit")) {
      std::exit(0);
    } else if (pending_count < PENDING_LINES) {
      std::snprintf(pending[pending_count++], LINE_SIZE, "%s", line);
    }
  }
  if (node_limit_all && total_nodes() >= node_limit_all) return 1;
  if (uci_hard_deadline && now_ms() >= deadline_ms) return 1;
  return 0;
}

void uci_best_line(int depth, int score) {
  if (!stop_search) info_line(depth, score);
}

void uci_numbered_line(int depth, int k, int score) {
  if (!stop_search) info_line(depth, score, k);
}

void uci_iteration_finished(int depth, int score) {
  if (!line_shown || depth != last_depth || score != last_score) info_line(depth, score);
}

void uci_final_report(const ThinkResult& result) {
  if (result.outcome != THINK_RECORD_FULL || pondering || analyze_mode) return;
  std::printf("info string game record full: the engine cannot move\n");
  std::fflush(stdout);
}

namespace {

void pv_text(char* text, size_t size) {
  size_t n = 0;
  text[0] = 0;
  if (!pv_table[0][0].from) return;
  n += std::snprintf(text + n, size - n, " pv");
  for (int k = 0; k <= MAX_PLY && pv_table[0][k].from && n < size; k++)
    n += std::snprintf(text + n, size - n, " %s", key_text(pv_table[0][k]));
}

void info_line(int depth, int score, int multipv) {
  // The first line is the one bestmove plays: the last said of it is kept.
  const bool first = multipv <= 1;
  if (first) {
    line_shown = true;
    last_depth = depth;
    last_score = score;
  }
  const int64_t elapsed = now_ms() - search_start_ms;
  std::printf("info depth %d ", depth < 1 ? 1 : depth);
  if (multipv > 0) std::printf("multipv %d ", multipv);
  if (is_mate_score(score))
    std::printf("score mate %d", mate_in_moves(score));
  else
    std::printf("score cp %d", score);
  const unsigned long long ms = elapsed > 0 ? static_cast<unsigned long long>(elapsed) : 0;
  const unsigned long long all = total_nodes();
  std::printf(" time %llu nodes %llu nps %llu", ms, all, all * 1000ULL / (ms > 0 ? ms : 1));
  char pv[PV_TEXT];
  pv_text(pv, sizeof pv);
  if (first) std::memcpy(last_pv, pv, sizeof pv);
  std::printf("%s\n", pv);
  std::fflush(stdout);
}

}  // namespace

void uci_loop() {
  set_protocol(Protocol::UCI);
  print_options();
  char line[LINE_SIZE];
  for (;;) {
    while (pending_count > 0) {
      char held[LINE_SIZE];
      std::memcpy(held, pending[0], LINE_SIZE);
      for (int i = 1; i < pending_count; i++) std::memcpy(pending[i - 1], pending[i], LINE_SIZE);
      pending_count--;
      handle_line(held);
    }
    std::fflush(stdout);
    if (!input_read_line(line, sizeof line)) {
      free_tables();
      std::exit(1);
    }
    handle_line(line);
  }
}

}  // namespace zq
