// The search's own steps that a style may add, each a switch. A style's row
// of them (search/style_row.h) is resolved once per search; a new step is
// one switch here, one line of the search guarded by it, and its entry in
// the row.
#pragma once

namespace zq {

struct SearchSteps {
  bool reduce_unknown;   // internal iterative reduction: a node without a hash move a ply shallower, not deepened
  bool counter_move;     // the quiet reply that last refuted the move just made is ordered after the killers
  bool history_malus;    // at a quiet cut-off, the quiet moves tried before it lose history
  bool node_reductions;  // late-move reductions weigh the node (improving, PV) and the move (killers, history)
  bool singular_extension;  // the hash move a ply deeper when no other move comes near its bound; multi-cut
  bool net_eval;         // the evaluation network scores the positions, the exact endings aside
  bool deep_static_null;    // the static null move to eight plies, a margin a ply that is smaller when improving
  bool scaled_null_move;    // the null move's reduction grows with depth and the lead; verified only deep
  bool late_move_pruning;   // quiet moves past (3 + d*d) / (2 - improving) at low depth are not searched
  bool see_capture_pruning; // captures of a cheaper, defended man losing over a pawn a ply are not searched
  bool history_pruning;     // near the leaves, quiet moves with almost no history are not searched
  bool continuation_history;  // a quiet move scores too what it did after the moves one and two plies back
  bool history_gravity;    // history moves by depth squared, at most 1,200, at cut-offs and PV bests, drawn back by its size
  bool capture_history;    // captures move within their band by how that taker, square and victim did
  bool history_reductions;  // late-move reductions a ply less per 8,000 of a quiet move's score, more below zero
  bool improving_on_line;   // improving compares with the same side's position two plies up the line, passes
                            // counted, four when that one was in check; the root and its replies evaluate
  bool aspiration_root;     // the root searches in a window around the last score, widened on the side that fails
  bool shallow_reductions;  // late-move reductions from two plies, a reduced quiet move resolved by quiescence alone
};

// Steps of the running search, each thread's own: set by think before the
// helpers start, copied by them with the root; every switch off otherwise.
extern __thread SearchSteps search_steps;

}  // namespace zq
