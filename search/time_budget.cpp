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

bool deadline_stop(int64_t now, int64_t deadline, int limit_ms, bool ponder_search, int to_go, bool first_move,
                   bool unstable) {
  const int64_t limit = limit_ms;
  if (ponder_search) return now >= deadline + 2 * limit;  // a ponder search may use three budgets
  if (to_go <= 4) return true;                            // no time to lend near a control
  if (first_move && !unstable) return true;               // the best move stands: play it
  return now >= deadline + limit;                         // alternatives get a second budget
}

}  // namespace zq
