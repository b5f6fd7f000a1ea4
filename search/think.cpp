// The think driver: the two-move book, the legality pass, iterative
// deepening with its own root move loop, the stopping rules, and the result.
#include "search/think.h"

#include <chrono>
#include <thread>

#include "core/fen.h"
#include "core/position.h"
#include "core/score.h"
#include "core/search_steps.h"
#include "core/style.h"
#include "eval/net_accumulator.h"
#include "knowledge/opening_book.h"
#include "knowledge/tablebase.h"
#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "search/clock.h"
#include "search/line_completion.h"
#include "search/memory.h"
#include "search/pruning.h"
#include "search/root.h"
#include "search/root_lines.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "search/style_row.h"
#include "search/time_policy.h"
#include "search/tt.h"

namespace zq {

__thread int stop_search = 0;
__thread uint64_t nodes = 0;
int64_t search_start_ms = 0;
int64_t deadline_ms = 0;
__thread int current_iteration = 0;
int search_depth_cap = 0;
int search_time_cap_ms = 0;
int first_root_move = 0;
int unstable_best_move = 0;
int best_move_changes[MAX_ITERATIONS + 2];
int bench_mode = 0;
ThinkHooks think_hooks = {};
SearchLimits search_limits;

namespace {

constexpr int WINDOW_BELOW = 40;  // an iteration's window reaches this far below the last result
// The aspiration root (aspiration_root): from this iteration on, a window
// this wide each side of the last score, which a fail widens on its side
// by half its width and a constant, to the whole side past the limit.
constexpr int ASPIRATION_FIRST = 5;
constexpr int ASPIRATION_DELTA = 16;
constexpr int ASPIRATION_STEP = 10;
constexpr int ASPIRATION_LIMIT = 600;
constexpr int PACE_POLL_MS = 5;   // the strength limit's wait polls the input this often

ThreadLine adopted;                // a helper's line the main thread takes
ShortMove best_line[MAX_PLY + 1];  // [k]: row 0 as it stood when the best move was last confirmed
int best_line_depth = 0;           // iteration of best_line
int best_line_score = 0;           // root score of best_line

// Root move slot of the book move, or -1.
int find_book_move(int m) {
  if (game_ply >= 2 || !search_limits.two_move_book || search_limits.analyse) return -1;
  int from = 0, to = D4;
  if (game_ply == 1) {
    const UndoRec& first = undo_stack[0];
    if (first.to == D4) {
      from = G8, to = F6;
    } else if (first.to == F4 || (first.from == G1 && first.to == F3)) {
      from = D7, to = D5;
    } else {
      from = E7, to = E5;
    }
  }
  int found = -1;
  for (int i = 0; i < m; i++)
    if (move_list[i].to == to && (from == 0 || move_list[i].from == from)) found = i;
  return found;
}

// Slot 0 is the move played whatever happens, even when the clock stops the
// search before any move is searched: it must be legal.
void first_legal_to_front(int m) {
  int k = 0;
  while (k < m && move_list[k].score == SCORE_PICKED) k++;
  if (k > 0 && k < m) promote_to_front(k);
}

void save_best_line() {
  best_line_depth = current_iteration;
  save_root_line(best_line);
}

// A helper's finished iteration as the main thread's best line: its move
// to the front of the root moves, its line and score. Returns false when
// its move is not among the root moves (it always is: the helpers search
// copies of them).
bool take_line(const ThreadLine& t) {
  const int m = move_start[1];
  int slot = -1;
  for (int i = 0; i < m; i++)
    if (move_list[i].from == t.from && move_list[i].to == t.to && move_list[i].promotion == t.promotion &&
        move_list[i].score != SCORE_PICKED)
      slot = i;
  if (slot < 0) return false;
  promote_to_front(slot);
  best_line_depth = t.depth;
  best_line_score = t.score;
  for (int k = 0; k <= MAX_PLY; k++) {
    best_line[k] = t.line[k];
    if (t.line[k].from == 0) break;
  }
  return true;
}

// Best lines from iteration 6 on, unless the interface wants every one.
inline bool thinking_shown(int n) { return !bench_mode && (n > 5 || think_hooks.short_iterations); }

inline void report_best_line(int n, int score) {
  if (think_hooks.best_line) think_hooks.best_line(n, score);
}

// Whether iteration n may start: the style's time policy, a single legal
// move searched far enough, and the easy recapture (the opponent took a rook
// or queen and the stable best move takes back the same; a fixed move time
// is spent whole).
bool iteration_may_start(int n, int legal, bool stable) {
  const int64_t elapsed = now_ms() - search_start_ms;
  if (!time_policy->may_start(n, elapsed)) return false;
  if (legal == 1 && n > 4) return false;
  if (!search_limits.analyse && !search_limits.ponder && stable && n > 10 &&
      (!time_policy->whole_move_time || search_limits.hard_ms > 0) &&
      move_list[0].captured >= ROOK && game_ply >= 1 && undo_stack[game_ply - 1].captured == move_list[0].captured &&
      elapsed >= search_limits.time_limit_ms / 8)
    return false;
  return true;
}

// Iteration n over the m root moves in the window (alpha, beta), both
// updated as the moves are searched; stable falls once the best move changes
// from iteration 4 on. True when the search is over (a mate proved).
bool search_root_moves(int m, int n, int& alpha, int& beta, bool& stable) {
  const int d = ONE_PLY * (n - 1);
  for (int i = 0; i < m; i++) {
    if (stop_search) break;
    pv_table[0][0].from = 0;
    if (think_hooks.progress && !bench_mode) think_hooks.progress(i);
    if (alpha >= MATE_BOUND && n > 8) {
      report_best_line(n, alpha);
      return true;
    }
    if (move_list[i].score == SCORE_PICKED) continue;
    first_root_move = i == 0 ? 1 : 0;
    make_move(i);
    int v = -reply_search(-beta, -alpha, d);
    if (stop_search) v = alpha;
    unmake_move();

    if (i == 0) {
      if (v <= alpha) {
        make_move(0);
        const int r = -reply_search(-v, INFINITE_SCORE, d);
        unmake_move();
        if (stop_search) {
          alpha = -INFINITE_SCORE;
          beta = -INFINITE_SCORE + 1;
        } else {
          alpha = r;
          beta = alpha + 1;
        }
      } else if (v >= beta) {
        make_move(0);
        alpha = -search_reply(-v, d);
        unmake_move();
        beta = alpha + 1;
      } else {
        alpha = v;
        beta = v + 1;
      }
      update_pv(0);
      save_best_line();
      best_line_score = alpha;
      if (thinking_shown(n)) report_best_line(n, alpha);
      if (alpha > MATE_BOUND) return true;
      continue;
    }

    if (v <= alpha) continue;
    // The zero window failed high: is the move really better?
    make_move(i);
    const int w = -search_reply(-v, d);
    unmake_move();
    if (w > alpha) {
      beta = w + 1;
      update_pv(i);
      save_best_line();
      best_line_score = w;
      if (thinking_shown(n)) report_best_line(n, w);
      promote_to_front(i);
      best_move_changes[n]++;
      if (n >= 4) stable = false;
      time_policy->new_best_move(n);
      alpha = w;
    } else {
      alpha = v;
      beta = INFINITE_SCORE;
    }
  }
  return false;
}

// The aspiration root's pass of iteration n over the m root moves in the
// window (alpha, beta): the first move in the window, the others on a zero
// window at the best score, re-searched in the window when they beat it.
// A move that beats alpha is proved better than the window's floor and
// becomes the best move with its line at once; the pass ends when one
// reaches beta. Returns the best score found: at most alpha when the pass
// failed low, when the move to play is still the one before it. *over
// is set when a mate ends the search.
int aspiration_pass(int m, int n, int alpha, int beta, bool& stable, bool* over) {
  const int d = ONE_PLY * (n - 1);
  int best = -INFINITE_SCORE;
  bool first = true;
  for (int i = 0; i < m; i++) {
    if (stop_search) break;
    pv_table[0][0].from = 0;
    if (think_hooks.progress && !bench_mode) think_hooks.progress(i);
    if (alpha >= MATE_BOUND && n > 8) {
      *over = true;
      return alpha;
    }
    if (move_list[i].score == SCORE_PICKED) continue;
    first_root_move = first ? 1 : 0;
    make_move(i);
    int v;
    if (first) {
      v = -reply_search(-beta, -alpha, d);
    } else {
      v = -reply_search(-alpha - 1, -alpha, d);
      if (v > alpha && v < beta && !stop_search) v = -reply_search(-beta, -alpha, d);
    }
    unmake_move();
    if (stop_search) break;
    first = false;
    if (v > best) best = v;
    if (v <= alpha) continue;
    update_pv(i);
    save_best_line();
    best_line_score = v;
    if (thinking_shown(n)) report_best_line(n, v);
    if (i > 0) {
      promote_to_front(i);
      best_move_changes[n]++;
      if (n >= 4) stable = false;
      time_policy->new_best_move(n);
    }
    if (v >= beta) return v;
    alpha = v;
  }
  return best;
}

// Iteration n of the aspiration root, last the score of the iteration
// before: passes in a window around it until one ends inside. A fail-low
// keeps the move to play until a wider pass proves another; a fail-high
// keeps the move that reached beta. Returns the iteration's score; true in
// *over when the search is over (a mate proved).
int aspiration_iteration(int m, int n, int last, bool& stable, bool* over) {
  int delta = ASPIRATION_DELTA;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  if (n >= ASPIRATION_FIRST && !is_mate_score(last)) {
    alpha = last - delta;
    beta = last + delta;
  }
  for (;;) {
    const int v = aspiration_pass(m, n, alpha, beta, stable, over);
    if (stop_search && best_line[0].from == 0) {
      // Stopped before any move was proved: the first one is played.
      pv_table[1][0].from = 0;
      update_pv(0);
      save_best_line();
    }
    if (*over || stop_search) return best_line_score;
    if (v > alpha && v < beta) {
      if (v > MATE_BOUND) *over = true;
      return v;
    }
    delta += delta / 2 + ASPIRATION_STEP;
    if (v <= alpha) {
      if (time_policy->root_failed_low) time_policy->root_failed_low(n, v);
      alpha = delta > ASPIRATION_LIMIT || v - delta <= -INFINITE_SCORE ? -INFINITE_SCORE : v - delta;
    } else {
      beta = delta > ASPIRATION_LIMIT || v + delta >= INFINITE_SCORE ? INFINITE_SCORE : v + delta;
    }
  }
}

// After iteration n: a helper that finished a deeper one, searched on the
// same root moves with the same table, may be handed to the main thread by
// the threads' vote, which goes on from there. True when the search is over.
bool take_helpers_iteration(int n, int depth_limit, int& alpha, bool& stable) {
  if (helpers_finished_depth() <= n) return false;
  const int from = move_list[0].from, to = move_list[0].to;
  if (!voted_helper_line(n, alpha, move_list[0], n + 1, &adopted) || !take_line(adopted)) return false;
  const int depth = adopted.depth;
  alpha = adopted.score;
  if (move_list[0].from != from || move_list[0].to != to) {
    best_move_changes[depth] = best_move_changes[n] + 1;
    stable = false;
  }
  load_root_line(best_line);
  if (thinking_shown(depth)) report_best_line(depth, alpha);
  if (think_hooks.iteration_finished) think_hooks.iteration_finished(depth, alpha);
  record_iteration(depth, alpha, move_list[0]);
  current_iteration = depth + 1;
  if (current_iteration > depth_limit) return true;
  best_move_changes[current_iteration] = 0;
  return false;
}

// Iterative deepening over the m root moves, legal of them legal. Returns
// the root alpha at the end: the score of slot 0.
int iterate(int m, int legal, int depth_limit) {
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  bool stable = true;
  for (;;) {
    const int n = current_iteration;
    if (search_steps.aspiration_root) {
      if (stop_search) return alpha;
      note_main_iteration(n);
      if (!iteration_may_start(n, legal, stable)) return alpha;
      bool over = false;
      const int v = aspiration_iteration(m, n, alpha, stable, &over);
      if (stop_search) return best_line_score;
      alpha = v;
      if (over) return alpha;
    } else {
      if (n >= 2) {
        // Aspiration: the result usually stays near the last one, and a window
        // ending at it lets the first move be confirmed by a fail high.
        const int A = alpha;
        alpha = A - WINDOW_BELOW > -INFINITE_SCORE ? A - WINDOW_BELOW : -INFINITE_SCORE;
        beta = A < INFINITE_SCORE ? A : INFINITE_SCORE;
      }
      if (stop_search) return alpha;
      note_main_iteration(n);
      if (!iteration_may_start(n, legal, stable)) return alpha;
      if (search_root_moves(m, n, alpha, beta, stable)) return alpha;
    }

    if (think_hooks.iteration_finished && !stop_search) think_hooks.iteration_finished(n, alpha);
    record_iteration(n, alpha, move_list[0]);
    current_iteration++;
    if (current_iteration > depth_limit) return alpha;
    unstable_best_move = 0;
    best_move_changes[current_iteration] = 0;
    if (take_helpers_iteration(n, depth_limit, alpha, stable)) return alpha;
  }
}

// The strength limit's move, chosen, waits for its share of the budget
// (strength_pace_ms) before it is played, so that a game at a limited
// strength is paced as a game. The interface's poll runs on: input that
// ends a search ends the wait, a ponder search waits for the hit and then
// for the share of the hit's budget, and an analysis does not wait, its end
// being the interface's to ask for.
void pace_limited_move() {
  if (bench_mode || !think_hooks.poll) return;
  for (;;) {
    const SearchLimits& limits = search_limits;  // a ponder hit rewrites it
    if (limits.analyse && !limits.ponder) return;
    const int64_t now = now_ms();
    if (!limits.ponder &&
        (limits.time_limit_ms >= NO_TIME_LIMIT || now - search_start_ms >= strength_pace_ms(limits.time_limit_ms)))
      return;
    if (think_hooks.poll(now < deadline_ms)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(PACE_POLL_MS));
  }
}

// One search of the current position within search_limits.
ThinkResult think_once() {
  ThinkResult result{};
  result.outcome = THINK_MOVE;
  tt_age++;
  stop_search = 0;
  search_start_ms = now_ms();
  ply = 0;
  SearchLimits& limits = search_limits;
  if (search_time_cap_ms > 0 && limits.time_limit_ms > search_time_cap_ms) limits.time_limit_ms = search_time_cap_ms;
  if (search_time_cap_ms > 0 && limits.hard_ms > search_time_cap_ms) limits.hard_ms = search_time_cap_ms;
  deadline_ms = search_start_ms + limits.time_limit_ms;
  start_time_use();
  clear_move_memories();
  best_line[0].from = 0;
  best_line_depth = 0;
  best_line_score = 0;
  for (int& changes : best_move_changes) changes = 0;

  if (game_ply >= GAME_RECORD_LIMIT) {
    // The rest of the record is the search's working room.
    result.outcome = THINK_RECORD_FULL;
    return result;
  }

  move_start[0] = 0;
  generate_moves();
  const int m = move_start[1];
  // The two-move book answers the classical start only.
  int book = chess960 ? -1 : find_book_move(m);
  int legal = mark_illegal_root_moves(m);
  if (legal == 0) {
    result.outcome = THINK_NO_LEGAL_MOVE;
    return result;
  }
  legal = apply_root_filter(m, legal);
  if (book >= 0 && move_list[book].score == SCORE_PICKED) book = -1;
  // The book file first, then the built-in book; OwnBook off and analysis
  // drop both.
  // A Chess960 position is looked up only when its castling is that of
  // normal chess: the book's keys know no other rights.
  const int from_file = limits.analyse || !rights_as_in_normal_chess() ? -1 : book_slot(m);
  if (from_file >= 0) book = from_file;
  if (!own_book || book_for_analysis) book = -1;
  // A position in the tablebases: their best move with its exact score (an
  // analysis or a ponder search searches, probing below the root).
  int tablebase_score = 0;
  const int tablebase_move =
      book < 0 && !limits.analyse && !limits.ponder ? tablebase_root_slot(m, &tablebase_score) : -1;

  ply = 0;
  clear_statistics();
  note_root_eval();
  current_iteration = 1;
  unstable_best_move = 0;
  best_move_changes[1] = 0;
  // A depth limit below one still searches one ply: the move played must
  // have been checked.
  int depth_limit = limits.depth < 1 ? 1 : limits.depth;
  if (depth_limit > MAX_ITERATIONS) depth_limit = MAX_ITERATIONS;
  if (search_depth_cap > 0 && depth_limit > search_depth_cap) depth_limit = search_depth_cap;

  int alpha;
  if (book >= 0 || tablebase_move >= 0) {
    const int chosen = book >= 0 ? book : tablebase_move;
    move_list[0] = move_list[chosen];
    alpha = book >= 0 ? 0 : tablebase_score;
    result.from_book = book >= 0;
    result.from_book_file = book >= 0 && book == from_file;
    result.from_tablebase = book < 0;
    {
      // The move is the whole line the interface shows (a GUI's analysis
      // pane shows the book move too).
      pv_table[1][0].from = 0;
      update_pv(0);
      save_best_line();
    }
  } else if (root_lines_needed()) {
    first_legal_to_front(m);
    alpha = iterate_lines(m, legal, depth_limit);
    save_best_line();
    if (strength_limited()) pace_limited_move();
  } else {
    first_legal_to_front(m);
    start_helpers(m, depth_limit);
    alpha = iterate(m, legal, depth_limit);
    stop_helpers();
    // The threads' last finished iterations vote on the move played.
    if (voted_helper_line(best_line_depth, best_line_score, move_list[0], 1, &adopted) && take_line(adopted)) {
      alpha = adopted.score;
      load_root_line(best_line);
      // The search has stopped, but this line is news to the interface.
      stop_search = 0;
      if (thinking_shown(best_line_depth)) report_best_line(best_line_depth, alpha);
    }
  }
  load_root_line(best_line);

  result.slot = 0;
  result.score = alpha;
  result.depth = best_line_depth;
  const Move& best = move_list[0];
  // The reply the line expects: the table's where the search's own line
  // ends after the move.
  ShortMove line[COMPLETED_LINE_MOVES + 1];
  if (complete_line(pv_table[0], line) >= 2 && line[0].from == best.from && line[0].to == best.to)
    result.ponder = line[1];
  if (alpha > MATE_SCORE - MATE_ANNOUNCE_PLIES) {
    result.announcement = MATE_SCORE - alpha <= 2 ? ANNOUNCE_CHECKMATE : ANNOUNCE_MATE_IN;
    result.mate_moves = moves_before_mate(alpha);
  }
  return result;
}

}  // namespace

ThinkResult think(const SearchLimits& limits) { return think(limits, style_row(play_style)); }

ThinkResult think(const SearchLimits& limits, const StyleRow& row) {
  settle_search();
  search_limits = limits;
  search_steps = row.steps;
  time_policy = row.time;
  net_begin_search(search_steps.net_eval);
  const ThinkResult result = think_once();
  net_end_search();
  if (!bench_mode && think_hooks.final_report) think_hooks.final_report(result);
  return result;
}

int poll_interrupt() {
  if (thread_index != 0) return helper_poll();
  if (bench_mode) return 0;
  publish_main_nodes();
  if (helpers_reached_limit()) return 1;
  const int64_t now = now_ms();
  if (think_hooks.poll && think_hooks.poll(now < deadline_ms)) return 1;
  const SearchLimits& limits = search_limits;
  if (limits.nodes && total_nodes() >= limits.nodes) return 1;
  if (limits.hard_deadline && now_ms() >= deadline_ms) return 1;
  // The style's time; the input may have moved the deadline (a ponder hit).
  return time_policy->must_stop(now) ? 1 : 0;
}

void ponder_hit() {
  search_limits.ponder = false;
  search_limits.analyse = false;
  search_limits.time_limit_ms = search_limits.ponder_hit_ms;
  search_start_ms = now_ms();
  deadline_ms = search_start_ms + search_limits.time_limit_ms;
}

}  // namespace zq
