#include "protocol/search_limits.h"

#include "core/game_settings.h"
#include "core/position.h"
#include "core/style.h"
#include "search/time_budget.h"
#include "protocol/time_control.h"
#include "protocol/words.h"

namespace zq {

int play_strength_elo = 0;

namespace {

constexpr long long MAX_CLOCK_CS = 200000000;  // larger clocks count as this many centiseconds
constexpr int LEAST_CLOCK_MS = 10;             // a clock that the overhead would empty counts as this much
constexpr int LEAST_BUDGET_MS = 2;             // a smaller budget searches one ply without a clock

int clamp_int(long long v) { return static_cast<int>(v > 2000000000LL ? 2000000000LL : v); }

// A clock in milliseconds counted in whole centiseconds, as the clock rule
// counts them.
int centiseconds_ms(long long ms) {
  const long long cs = ms / 10;
  return static_cast<int>(cs > MAX_CLOCK_CS ? MAX_CLOCK_CS : cs) * 10;
}

}  // namespace

GoWords parse_go(const char* args) {
  GoWords w;
  bool listing_moves = false;  // the words after "searchmoves" are moves
  std::vector<const long long*> valued;  // the keywords that had a number: a refused one does not undo it
  char word[64];
  const char* p = args;
  while (next_word(&p, word, sizeof word)) {
    long long* target = nullptr;
    if (is_word(word, "wtime")) target = &w.wtime;
    else if (is_word(word, "btime")) target = &w.btime;
    else if (is_word(word, "winc")) target = &w.winc;
    else if (is_word(word, "binc")) target = &w.binc;
    else if (is_word(word, "movestogo")) target = &w.movestogo;
    else if (is_word(word, "movetime")) target = &w.movetime;
    else if (is_word(word, "depth")) target = &w.depth;
    else if (is_word(word, "nodes")) target = &w.nodes;
    else if (is_word(word, "mate")) target = &w.mate;
    else if (is_word(word, "infinite")) w.infinite = true;
    else if (is_word(word, "ponder")) w.ponder = true;
    else if (is_word(word, "searchmoves")) listing_moves = true;
    else if (listing_moves) w.moves.push_back(word);
    else w.notes.push_back(std::string("go: unknown word ") + word);
    if (!target) continue;
    // A keyword with a number ends the move list.
    listing_moves = false;
    const char* before = p;
    long long v = read_count(&p);
    if (v < 0) {
      w.notes.push_back(std::string("go ") + word + " needs a number");
      p = before;
      bool had_one = false;
      for (const long long* t : valued) had_one = had_one || t == target;
      if (had_one) continue;
      v = 0;
    } else {
      valued.push_back(target);
    }
    *target = v;
  }
  return w;
}

SearchLimits go_limits(const GoWords& w, const GoContext& c) {
  SearchLimits l;
  const long long own = c.side == WHITE ? w.wtime : w.btime;
  const long long opp = c.side == WHITE ? w.btime : w.wtime;
  const long long inc = c.side == WHITE ? w.winc : w.binc;

  l.depth = DEEPEST_ITERATION;
  if (w.depth > 0) l.depth = clamp_int(w.depth > DEEPEST_ITERATION ? DEEPEST_ITERATION : w.depth);
  if (w.depth == 0) l.depth = 1;
  if (w.mate > 0) l.depth = clamp_int(2 * w.mate > DEEPEST_ITERATION ? DEEPEST_ITERATION : 2 * w.mate);
  l.nodes = static_cast<uint64_t>(w.nodes);
  l.time_limit_ms = NO_TIME_LIMIT;
  l.moves_to_go = 20;
  const bool strong = play_style == Style::strong;
  if (w.movetime >= 0) {
    l.time_limit_ms = w.movetime < 1 ? 1 : clamp_int(w.movetime);
    // The strong style spends the move time whole: the overhead comes off it.
    if (strong && c.move_overhead_ms > 0)
      l.time_limit_ms = l.time_limit_ms - c.move_overhead_ms < 1 ? 1 : l.time_limit_ms - c.move_overhead_ms;
    l.hard_deadline = true;
  } else if (own >= 0) {
    const int control =
        w.movestogo > 0 ? clamp_int(w.movestogo + c.game_ply / 2 + (c.side == WHITE ? 1 : 0)) : 0;
    // The overhead is time the engine never sees: off its clock first.
    long long clock = own;
    if (c.move_overhead_ms > 0)
      clock = own - c.move_overhead_ms < LEAST_CLOCK_MS ? LEAST_CLOCK_MS : own - c.move_overhead_ms;
    const ClockState state{centiseconds_ms(clock), centiseconds_ms(opp < 0 ? own : opp), clamp_int(inc), control,
                           control,           c.game_ply,
                           c.side};
    const TimeBudget b = strong ? strong_time_budget(state) : time_budget(state);
    if (b.counts_moves) l.moves_to_go = b.moves_to_go;
    l.time_limit_ms = b.limit_ms;
    l.hard_ms = b.hard_ms;
  }
  // A budget the millisecond clock cannot keep (no time left) may end the
  // search before its first move is searched: one ply instead, whatever it
  // takes (a few hundred nodes), so that the move played is a searched one.
  if (!w.infinite && !w.ponder && l.time_limit_ms < LEAST_BUDGET_MS) {
    l.depth = 1;
    l.time_limit_ms = NO_TIME_LIMIT;
    l.hard_ms = 0;
    l.hard_deadline = false;
  }
  // No limit at all is an analysis, as "go infinite" is.
  l.analyse = w.infinite || w.ponder ||
              (w.movetime < 0 && own < 0 && w.depth < 0 && w.mate < 0 && w.nodes == 0);
  l.ponder = w.ponder;
  // A ponder search runs until the hit; then the budget of this move holds.
  l.ponder_hit_ms = l.time_limit_ms;
  if (w.ponder) l.time_limit_ms = NO_TIME_LIMIT;
  l.lines = c.lines;
  l.strength_elo = c.strength_elo;
  l.two_move_book = c.two_move_book;
  return l;
}

SearchLimits settings_limits(const PlaySettings& s) {
  SearchLimits l;
  l.depth = s.depth;
  l.time_limit_ms = s.time_limit_ms;
  l.moves_to_go = s.moves_to_go;
  l.analyse = s.analysing;
  l.ponder = s.pondering;
  l.ponder_hit_ms = s.time_limit_ms;
  l.hard_ms = s.hard_ms;
  l.strength_elo = s.strength_elo;
  l.two_move_book = s.two_move_book;
  // A move time is a cap: a budget whose extension could pass it stops at a
  // fixed deadline short of it, by the room the move needs to reach the
  // interface. The strong style stops so by its own rule; "sd" lifts it.
  if (s.move_time_ms > 0 && !s.analysing && !s.pondering && s.time_limit_ms < NO_TIME_LIMIT &&
      play_style != Style::strong) {
    const int cap = exact_stop_ms(s.move_time_ms);
    if (longest_search_ms(s.time_limit_ms, s.moves_to_go, false, false) > cap) {
      l.time_limit_ms = l.ponder_hit_ms = s.time_limit_ms < cap ? s.time_limit_ms : cap;
      l.hard_deadline = true;
    }
  }
  return l;
}

PlaySettings current_settings() {
  return PlaySettings{max_depth,          time_limit_ms,    moves_to_go,      analyze_mode != 0, pondering != 0,
                      play_strength_elo, protocol_hard_ms, protocol_move_time_ms, test_mode == 0};
}

}  // namespace zq
