// UCI: the GUI owns the game and sends the whole position before every
// search; the engine answers each "go" with exactly one "bestmove".
#include "ui/uci.h"

#include <cstdio>
#include <cstring>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "core/style.h"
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
#include "ui/input_poll.h"
#include "ui/time_control.h"
#include "ui/input.h"
#include "ui/move_text.h"
#include "ui/perft.h"
#include "ui/protocol.h"
#include "ui/refusals.h"
#include "ui/uci_lines.h"
#include "ui/uci_options.h"
#include "ui/words.h"

namespace zq {

int uci_hard_deadline = 0;

namespace {

constexpr size_t LINE_SIZE = 16384;   // a "position" line holds a game up to the record limit
constexpr int PENDING_LINES = 16;     // lines kept while a search runs
constexpr long long MAX_CLOCK_CS = 200000000;  // larger clocks count as this many centiseconds
constexpr int LEAST_CLOCK_MS = 10;  // a clock that the overhead would empty counts as this much

char pending[PENDING_LINES][LINE_SIZE];  // [i]: a line that arrived during a search, in order
int pending_count = 0;                   // lines held in pending
int leave_status = -1;                   // the run's exit status once "quit" or the end of input came; -1 before

// State of the running "go".
bool stop_requested = false;  // "stop" arrived
bool wait_for_stop = false;   // "go infinite" / "go ponder": bestmove waits for stop or ponderhit
int ponder_budget_ms = 0;     // budget a ponder search takes on "ponderhit"

void say(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// "quit" (status 0) or the end of input (status 1): the loop leaves once
// the running search, if any, has returned.
void leave(int status) {
  if (leave_status < 0) leave_status = status;
  stop_requested = true;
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
  if (!is_word(word, "moves")) {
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
  take_back_moves(1);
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
    if (is_word(word, "wtime")) target = &wtime;
    else if (is_word(word, "btime")) target = &btime;
    else if (is_word(word, "winc")) target = &winc;
    else if (is_word(word, "binc")) target = &binc;
    else if (is_word(word, "movestogo")) target = &movestogo;
    else if (is_word(word, "movetime")) target = &movetime;
    else if (is_word(word, "depth")) target = &depth;
    else if (is_word(word, "nodes")) target = &node_limit;
    else if (is_word(word, "mate")) target = &mate;
    else if (is_word(word, "infinite")) infinite = true;
    else if (is_word(word, "ponder")) ponder = true;
    else if (is_word(word, "searchmoves")) listing_moves = true;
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
  strength_elo = limit_strength ? uci_elo : 0;
  const ThinkResult result = think();
  root_filter_count = 0;
  uci_unsearched_move(result);
  if (!stop_requested) await_stop();
  // "quit" during the search: the GUI is gone, the answer is not wanted.
  if (leave_status < 0) uci_bestmove(result);
  pondering = 0;
  analyze_mode = 0;
  node_limit_all = 0;
  uci_hard_deadline = 0;
}

// Acts on one line.
void handle_line(const char* line) {
  const char* p = line;
  char word[64];
  if (!next_word(&p, word, sizeof word)) return;
  if (is_word(word, "uci")) print_uci_options();
  else if (is_word(word, "isready")) say("readyok");
  else if (is_word(word, "setoption")) set_uci_option(p);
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
      pondering = 0;
      wait_for_stop = false;
      analyze_mode = 0;
      time_limit_ms = ponder_budget_ms;
      search_start_ms = now_ms();
      deadline_ms = search_start_ms + time_limit_ms;
    } else if (is_word(word, "quit")) {
      leave(0);
      return 1;
    } else if (pending_count < PENDING_LINES) {
      std::snprintf(pending[pending_count++], LINE_SIZE, "%s", line);
    }
  }
  if (node_limit_all && total_nodes() >= node_limit_all) return 1;
  if (uci_hard_deadline && now_ms() >= deadline_ms) return 1;
  return 0;
}

int uci_loop() {
  set_protocol(Protocol::UCI);
  print_uci_options();
  char line[LINE_SIZE];
  while (leave_status < 0) {
    while (pending_count > 0 && leave_status < 0) {
      char held[LINE_SIZE];
      std::memcpy(held, pending[0], LINE_SIZE);
      for (int i = 1; i < pending_count; i++) std::memcpy(pending[i - 1], pending[i], LINE_SIZE);
      pending_count--;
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
