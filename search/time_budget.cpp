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
  TimeBudget b{0, false, 0, clock.control_end};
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
