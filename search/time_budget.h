// Time: the budget of a move from the clocks, the rule that starts no
// iteration that cannot finish, and the rule that stops a search once its
// deadline has passed. All are pure: the protocols hand in the numbers.
#pragma once

#include <cstdint>

namespace zq {

// The clocks as they stand when the engine is to move.
struct ClockState {
  int own_ms;             // engine's clock; 0 or below when overdrawn
  int opponent_ms;        // opponent's clock
  int increment_ms;       // added to the engine's clock after each move
  int moves_per_control;  // moves of each control; 0 for sudden death
  int control_end;        // engine's move count at which the current control ends; 0 for sudden death
  int game_ply;           // half-moves played in the game
  int engine_side;        // colour the engine plays
};

// What the rule chose.
struct TimeBudget {
  int limit_ms;       // budget of this move, at least 1 ms
  bool counts_moves;  // false in sudden death: moves_to_go is left as it was
  int moves_to_go;    // moves to the next control, this one included
  int control_end;    // the control's end, moved on past the controls already reached
  int hard_ms;        // the strong style's limit the search never passes; 0 from the classic rule
};

// The budget of the engine's next move.
TimeBudget time_budget(const ClockState& clock);

// The strong style's budget: limit_ms is the time it aims at, which the
// search scales by how settled the best move is, hard_ms the time it never
// passes. The increment counts as earned over the moves ahead; the clock
// always keeps a reserve.
TimeBudget strong_time_budget(const ClockState& clock);

// The strong style's scale of its aim, in thousandths: up when the best move
// changed (changes: new best moves over the last iterations, the older one
// counted half) or the score fell (fall: centipawns below the iteration
// before), down when the best move stood stable iterations in a row.
int strong_time_scale(int changes, int stable, int fall);

// Where a strong search with a fixed move time of limit_ms stops: close to
// the end, with room (20 ms and a thirtieth, at most 150 ms) for the last
// poll and the move to reach the interface on a loaded machine.
int exact_stop_ms(int limit_ms);

// An iteration costs more than all before it: once elapsed_ms, the time the
// search has run, reaches 60% of its budget limit_ms, the next one cannot
// finish and is not started. A ponder search starts every iteration.
bool iteration_cannot_finish(int64_t elapsed_ms, int limit_ms, bool ponder_search);

// Budgets a search may run: three for a ponder search, one with to_go
// moves to the control four or fewer, otherwise two (the second is lent
// only while the best move is in doubt).
int budgets_allowed(bool ponder_search, int to_go);
// The longest a search with budget limit_ms may run, by the rule below; a
// fixed move time (hard_deadline) is never extended. Announced with the
// budget, so that tools need not know the rule.
int longest_search_ms(int limit_ms, int to_go, bool ponder_search, bool hard_deadline);

// A search past its deadline (budget limit_ms): true when it must stop at
// once. A ponder search may run three budgets; with to_go moves to the
// control four or fewer, or while the first root move is searched and the
// best move is not unstable, it stops; otherwise it gets a second budget.
bool deadline_stop(int64_t now, int64_t deadline, int limit_ms, bool ponder_search, int to_go, bool first_move,
                   bool unstable);

}  // namespace zq
