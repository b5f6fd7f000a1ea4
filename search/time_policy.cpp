#include "search/time_policy.h"

#include "core/position.h"
#include "search/limits.h"
#include "search/think.h"
#include "search/time_budget.h"

namespace zq {

namespace {

// The strong style's time use, kept by the main thread.
int time_scale = 1000;                          // thousandths of the budget the search aims at now
int latest_score = 0;                           // root score of the last finished iteration
int previous_score = 0;                         // ... of the one before it
int finished_iterations = 0;                    // iterations finished in this think
int stable_iterations = 0;                      // iterations in a row that ended on the same best move
ShortMove last_best_move;                       // best move of the last finished iteration

// The strong style: milliseconds after the search's start at which the poll
// stops it. A fixed move time is spent almost whole; a clock budget is
// scaled by how settled the search is, and an iteration may run on to
// twice the scaled aim, never past the hard limit.
int64_t strong_stop_ms() {
  const SearchLimits& limits = search_limits;
  if (limits.hard_ms <= 0 || limits.time_limit_ms >= NO_TIME_LIMIT) return exact_stop_ms(limits.time_limit_ms);
  const int64_t aim = static_cast<int64_t>(limits.time_limit_ms) * time_scale / 1000;
  return 2 * aim < limits.hard_ms ? 2 * aim : limits.hard_ms;
}

// The strong style's scale from the best-move changes of iterations n and
// n - 1 and the scores of the last two finished iterations.
void update_time_scale(int n) {
  const int changes = best_move_changes[n] + (n >= 2 ? best_move_changes[n - 1] / 2 : 0);
  const int fall = finished_iterations >= 2 ? previous_score - latest_score : 0;
  time_scale = strong_time_scale(changes, stable_iterations, fall);
}

// Classic: an iteration that cannot finish within the budget is not
// started, but while the best move keeps changing the poll may lend a
// second budget, and iterations start until the first is spent.
bool classic_may_start(int n, int64_t elapsed) {
  const SearchLimits& limits = search_limits;
  if (n > 8 && best_move_changes[n - 1] > 1 && !limits.ponder) {
    unstable_best_move = 1;
    return elapsed <= limits.time_limit_ms;
  }
  return !iteration_cannot_finish(elapsed, limits.time_limit_ms, limits.ponder);
}

void classic_new_best_move(int) {}

// Classic: past the deadline, the rule of the budgets.
bool classic_must_stop(int64_t now) {
  const SearchLimits& limits = search_limits;
  if (now < deadline_ms) return false;
  return deadline_stop(now, deadline_ms, limits.time_limit_ms, limits.ponder, limits.moves_to_go,
                       first_root_move != 0, unstable_best_move != 0);
}

// The strong style, before iteration n. An iteration costs about as much as
// all before it, so one started past six tenths of the aim would end well
// beyond it.
bool strong_may_start(int n, int64_t elapsed) {
  const SearchLimits& limits = search_limits;
  if (limits.ponder || limits.analyse || limits.hard_ms <= 0 || limits.time_limit_ms >= NO_TIME_LIMIT || n < 2)
    return true;
  update_time_scale(n - 1);
  return elapsed * 10 < static_cast<int64_t>(limits.time_limit_ms) * time_scale / 1000 * 6;
}

// A new best move: the strong style's poll gives it more time at once.
void strong_new_best_move(int n) {
  stable_iterations = 0;
  update_time_scale(n);
}

// A root fail-low: the score falls at least to the bound, and the move may
// be refuted, so the poll gives the time of an unsettled search at once.
void strong_root_failed_low(int n, int bound) {
  const int changes = best_move_changes[n] + (n >= 2 ? best_move_changes[n - 1] / 2 : 0);
  const int scale = strong_time_scale(changes, 0, finished_iterations >= 1 ? latest_score - bound : 0);
  if (scale > time_scale) time_scale = scale;
}

// The strong style's own limits; a ponder search keeps the common rule.
bool strong_must_stop(int64_t now) {
  if (search_limits.ponder) return classic_must_stop(now);
  return now - search_start_ms >= strong_stop_ms();
}

}  // namespace

const TimePolicy classic_time_policy = {classic_may_start, classic_new_best_move, classic_must_stop, false, nullptr};
const TimePolicy strong_time_policy = {strong_may_start, strong_new_best_move, strong_must_stop, true,
                                       strong_root_failed_low};
const TimePolicy* time_policy = &classic_time_policy;

void start_time_use() {
  time_scale = 1000;
  stable_iterations = 0;
  finished_iterations = 0;
  last_best_move = ShortMove{0, 0, 0, 0, 0};
}

void record_iteration(int n, int score, const Move& best) {
  if (n >= 2 && best.from == last_best_move.from && best.to == last_best_move.to)
    stable_iterations++;
  else
    stable_iterations = 0;
  last_best_move = ShortMove{best.from, best.to, 0, 0, 0};
  previous_score = latest_score;
  latest_score = score;
  finished_iterations++;
}

}  // namespace zq
