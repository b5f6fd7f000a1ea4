#include "search/time_budget.h"

#include "core/position.h"

namespace zq {

namespace {

constexpr int CLOCK_RESERVE_MS = 1000;  // kept on the clock over the last moves of a control

// What the clock can pay: the budget is at least 1 ms and leaves on the
// clock the reserve, or half the clock when it holds less than two reserves.
int payable_budget(int limit, int clock_ms) {
  const int reserve = clock_ms >= 2 * CLOCK_RESERVE_MS ? CLOCK_RESERVE_MS : clock_ms / 2;
  if (limit > clock_ms - reserve) limit = clock_ms - reserve;
  return limit < 1 ? 1 : limit;
}

}  // namespace

TimeBudget time_budget(const ClockState& clock) {
  const int t = clock.own_ms > 0 ? clock.own_ms : 0;  // an overdrawn clock has nothing to spend
  const int level = clock.moves_per_control;
  TimeBudget b{0, false, 0, clock.control_end, 0};
  int limit;
  if (clock.control_end == 0) {
    // Sudden death, with or without increment.
    limit = (t < clock.opponent_ms ? t / 30 : t / 20) + clock.increment_ms / 2;
  } else {
    b.counts_moves = true;
    int to_go = b.control_end - clock.game_ply / 2;
    if (clock.engine_side == WHITE) to_go--;
    // A control passed while the engine was not counting (it did not move
    // at the control's last move): count on into the current one.
    while (to_go < 0 && level > 0) {
      b.control_end += level;
      to_go += level;
    }
    if (to_go == 0) {
      to_go = level;
      b.control_end += level;
      const int share = level - level / 10;
      limit = t / (share > 0 ? share : 1);
    } else if (to_go <= 3) {
      // The reserve stays on the clock; a clock below two reserves keeps half.
      const int spendable = t >= 2 * CLOCK_RESERVE_MS ? t - CLOCK_RESERVE_MS : t - t / 2;
      limit = spendable / (to_go > 0 ? to_go : 1);
    } else {
      limit = t / (to_go < 30 ? to_go : 30);
    }
    b.moves_to_go = to_go;
  }
  b.limit_ms = payable_budget(limit, t);
  return b;
}

TimeBudget strong_time_budget(const ClockState& clock) {
  const int t = clock.own_ms > 0 ? clock.own_ms : 0;
  TimeBudget b{0, false, 0, clock.control_end, 0};
  // Moves the clock must last: those to the control, or in sudden death an
  // estimate that shrinks as the game goes on.
  int horizon;
  if (clock.control_end == 0) {
    horizon = 35 - clock.game_ply / 4;
    if (horizon < 20) horizon = 20;
  } else {
    b.counts_moves = true;
    const int level = clock.moves_per_control;
    int to_go = b.control_end - clock.game_ply / 2;
    if (clock.engine_side == WHITE) to_go--;
    while (to_go < 0 && level > 0) {
      b.control_end += level;
      to_go += level;
    }
    if (to_go <= 0) {
      // At the control's last move the clock already holds the next one.
      to_go = level > 0 ? level : 1;
      b.control_end += level;
    }
    b.moves_to_go = to_go;
    horizon = to_go < 50 ? to_go : 50;
  }
  // A fifth of the clock, at most a second, is never spent: the move has to
  // reach the interface whatever the search did, on a loaded machine too.
  const int reserve = t / 5 < 1000 ? t / 5 : 1000;
  const int64_t spendable = t - reserve;
  // Three quarters of the increments to come: a clock that lives on its
  // increment alone has nothing left for the move that needs more.
  const int64_t pool = spendable + static_cast<int64_t>(clock.increment_ms) * (horizon - 1) * 3 / 4;
  int64_t soft = pool / horizon;
  // One move never takes more than its share of what the clock holds: all
  // but a tenth on the last move of a control, less with more to go.
  const int share = b.counts_moves && b.moves_to_go < 3 ? b.moves_to_go : 3;
  int64_t hard = spendable * 9 / (10 * share);
  if (hard > 5 * soft) hard = 5 * soft;
  if (soft > hard) soft = hard;
  b.limit_ms = soft < 1 ? 1 : static_cast<int>(soft);
  b.hard_ms = hard < b.limit_ms ? b.limit_ms : static_cast<int>(hard);
  return b;
}

int strong_time_scale(int changes, int stable, int fall) {
  // Each new best move asks for four tenths more, up to two and a half times.
  int instability = 1000 + 400 * (changes > 0 ? changes : 0);
  if (instability > 2500) instability = 2500;
  // A falling score: half a per cent more per centipawn, up to 80 per cent.
  if (fall < 0) fall = 0;
  if (fall > 160) fall = 160;
  const int falling = 1000 + 5 * fall;
  // A best move that survives deeper and deeper searches is seldom overturned.
  const int settled = stable >= 9 ? 550 : stable >= 6 ? 650 : stable >= 3 ? 800 : 1000;
  return static_cast<int>(static_cast<int64_t>(instability) * falling / 1000 * settled / 1000);
}

int exact_stop_ms(int limit_ms) {
  int margin = 20 + limit_ms / 30;
  if (margin > 150) margin = 150;
  const int stop = limit_ms - margin;
  return stop > limit_ms / 2 ? stop : (limit_ms / 2 > 0 ? limit_ms / 2 : 1);
}

bool iteration_cannot_finish(int64_t elapsed_ms, int limit_ms, bool ponder_search) {
  return elapsed_ms >= static_cast<int64_t>(limit_ms) * 60 / 100 && !ponder_search;
}

int budgets_allowed(bool ponder_search, int to_go) {
  if (ponder_search) return 3;  // the opponent's time
  if (to_go <= 4) return 1;     // no time to lend near a control
  return 2;
}

int longest_search_ms(int limit_ms, int to_go, bool ponder_search, bool hard_deadline) {
  return hard_deadline ? limit_ms : limit_ms * budgets_allowed(ponder_search, to_go);
}

bool deadline_stop(int64_t now, int64_t deadline, int limit_ms, bool ponder_search, int to_go, bool first_move,
                   bool unstable) {
  const int budgets = budgets_allowed(ponder_search, to_go);
  if (budgets == 1) return true;
  if (!ponder_search && first_move && !unstable) return true;  // the best move stands: play it
  return now >= deadline + static_cast<int64_t>(budgets - 1) * limit_ms;  // alternatives get the next budget
}

}  // namespace zq
