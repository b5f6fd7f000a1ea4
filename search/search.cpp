// The alpha-beta node: draws, mate distance, the poll, the table, the
// selective steps, and a principal-variation move loop.
#include "search/search.h"

#include "core/position.h"
#include "core/search_steps.h"
#include "eval/eval_cache.h"
#include "eval/net_score.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/game_record.h"
#include "moves/ordering.h"
#include "moves/picker.h"
#include "search/audit.h"
#include "search/memory.h"
#include "search/pruning.h"
#include "knowledge/tablebase.h"
#include "search/think.h"
#include "search/tt.h"

namespace zq {

namespace {

constexpr int HISTORY_LIMIT = 1800000;  // history values stay below the capture and killer scores
constexpr int QUIETS_KEPT = 64;         // quiet moves a node remembers for the malus
constexpr int CAPTURES_KEPT = 32;       // captures a node remembers for the capture history's malus
constexpr int SINGULAR_MARGIN = 2;      // the singular test's margin below the hash move's bound, cp a ply

// The continuation rows a quiet move's update at this node writes: those
// of the moves one and two plies back, none unless the search keeps
// continuation histories.
struct ContinuationRows {
  int16_t (*one)[64];
  int16_t (*two)[64];
};
ContinuationRows continuation_rows() {
  if (!search_steps.continuation_history) return ContinuationRows{nullptr, nullptr};
  return ContinuationRows{continuation_row(1), continuation_row(2)};
}

// The quiet move from, to gains bonus by gravity in its history and its
// continuation entries.
void reward_quiet(int from, int to, int bonus) {
  const ContinuationRows rows = continuation_rows();
  update_quiet_memories(from, to, bonus, rows.one, rows.two);
}

// The history malus: the n quiet moves tried here other than best (as
// move_pair makes it) lose what the best move gained, so that a move that
// keeps failing sinks below the untried ones; their continuation entries
// lose as much.
void lower_tried_quiets(const int* from, const int* to, int n, int bonus, uint64_t best) {
  const ContinuationRows rows = continuation_rows();
  for (int q = 0; q < n; q++) {
    if (move_pair(from[q], to[q]) == best) continue;
    if (search_steps.history_gravity) {
      update_quiet_memories(from[q], to[q], -bonus, rows.one, rows.two);
    } else {
      lower_history(from[q], to[q], bonus);
      update_continuations(from[q], to[q], -bonus, rows.one, rows.two);
    }
  }
}

// The captures a node tried that did not cut: the first kept ones.
struct TriedCaptures {
  int n = 0;
  int from[CAPTURES_KEPT], to[CAPTURES_KEPT], captured[CAPTURES_KEPT];
  void add(const Move& m) {
    if (n == CAPTURES_KEPT) return;
    from[n] = m.from;
    to[n] = m.to;
    captured[n++] = m.captured;
  }
};

// The capture history at a cut-off by m: a capture gains, and the captures
// tried before it lose as much.
void refute_captures(const Move& m, const TriedCaptures& tried, int bonus) {
  if (m.captured != 0) update_capture_memory(m.from, m.to, m.captured, bonus);
  for (int q = 0; q < tried.n; q++) update_capture_memory(tried.from[q], tried.to[q], tried.captured[q], -bonus);
}

// The counter move: the quiet cut-off move m answers the move that led here.
void remember_counter(const Move& m) {
  if (ShortMove* slot = counter_slot()) *slot = ShortMove{m.from, m.to, 0, 0, 0};
}

}  // namespace

void raise_history(int from, int to, int bonus) {
  add_history(from, to, bonus);
  if (history_max <= HISTORY_LIMIT) return;
  // A quarter of every value once one grew too large, so that recent
  // successes weigh as much as old ones and the scores stay below the killers.
  history_max >>= 2;
  for (int c = 0; c < 2; c++)
    for (int f = 21; f <= 98; f++)
      for (int t = 21; t <= 98; t++) history[c][f][t] >>= 2;
}

int out_of_room() {
  return move_start[ply] > MOVE_LIST_SIZE || game_ply >= GAME_HISTORY_SIZE - 2;
}

int search(int alpha, int beta, int depth, int allow_null, int in_check, uint64_t excluded) {
  NodeState ns{};
  ns.excluded = excluded;
  ns.both_have_pieces = white_pieces > 0 && black_pieces > 0;
  ns.null_ok = 1;
  ns.improving = 1;
#ifdef ZQ_AUDIT
  ns.audit_off = audit_leave_out;  // a verification's node, already at its depth
  audit_leave_out = -1;
  const bool audit_verifying = ns.audit_off >= 0;
  const bool audit_no_multi_cut = ns.audit_off == AUDIT_MULTI_CUT;
#else
  constexpr bool audit_verifying = false;
  constexpr bool audit_no_multi_cut = false;
#endif
  clear_pv_row();

  // Less than a ply left: only the pending captures are resolved.
  if (depth <= 1) return quiesce(alpha, beta, 0);
  // The ply tables end here, and the move list and the record must keep
  // room for the line: such a node is scored statically.
  if (ply > MAX_SEARCH_PLY || out_of_room()) return static_score(alpha, beta);

  // Draws by repetition (one earlier occurrence suffices: the side that can
  // repeat once can repeat again) and by the fifty-move rule.
  if (is_repetition()) return 0;
  if (fifty_clock > 99) return 0;

  // Within the tables their value is exact; far from the leaves a probe may
  // read the files, near them only the cache.
  if (!excluded && tablebase_may_hold()) {
    int tb_score;
    if (probe_tablebase(&tb_score, depth < 3 * ONE_PLY)) return tb_score;
  }

  // Mate distance: no line from here can mate faster than at the next ply,
  // nor be mated sooner than here, so the window shrinks to what is possible.
  if (ply != 0) {
    if (beta > INFINITE_SCORE - ply) {
      if (alpha >= INFINITE_SCORE - ply) return alpha;
      beta = INFINITE_SCORE - ply;
    }
    if (alpha < ply - INFINITE_SCORE) {
      if (beta <= ply - INFINITE_SCORE) return beta;
      alpha = ply - INFINITE_SCORE;
    }
  }

  if (nodes % POLL_INTERVAL == 0 && poll_interrupt()) {
    stop_search = 1;
    return 0;
  }

  ns.pv_node = beta - alpha > 1;
  ns.prune_ok = !ns.pv_node && !in_check && alpha >= -9999 && beta <= 9999;

  // A stored bound that settles the window ends the node; an exact score
  // only off the PV, where the line itself is not needed. The entry speaks
  // for every move: the search without one does not read it.
  int tt_score = 0;
  if (excluded) hash_move = ShortMove{0, 0, 0, 0, 0};
  const int flag = excluded ? TT_MISS : tt_probe(depth, &tt_score, beta, &ns.null_ok);
  if (flag == TT_UPPER && tt_score <= alpha) return tt_score;
  if (flag == TT_LOWER && tt_score >= beta) return tt_score;
  if (flag == TT_EXACT && !ns.pv_node) return tt_score;
  ns.node_hash = hash_move;

  // Internal iterative reduction: a node the table knows no move for was
  // never searched to this depth, or refuted nothing when it was; a ply
  // less finds it a move at a fraction of the cost, and where it matters
  // the next iteration comes back with that move.
  if (search_steps.reduce_unknown && depth >= 4 * ONE_PLY && ns.node_hash.from == 0 && !excluded &&
      !audit_verifying)
    depth -= ONE_PLY;

  if (!in_check) {
    int score;
    if (before_move_loop(ns, alpha, beta, depth, allow_null, &score)) return score;
  } else {
    if (search_steps.improving_on_line) line_eval[LINE_EVAL_LEAD + game_ply] = EVAL_UNKNOWN;
#ifdef ZQ_AUDIT
    audit_in_check_node();
#endif
  }

  // Singular extension. When the table's lower bound for the
  // hash move, from a search nearly as deep, stands a margin above what any
  // other move reaches on a search of half the depth, the hash move is the
  // only one that holds and is searched a ply deeper. When another move
  // reaches that lowered bound too and the bound beats beta, two moves cut:
  // the node fails high with the bound, without the full search. The
  // killers and history the nested search leaves are this node's own.
  int singular = 0;
  if (search_steps.singular_extension && !excluded && depth >= 8 * ONE_PLY && ns.node_hash.from != 0 &&
      !audit_no_multi_cut) {
    int e_flag, e_depth, e_score;
    ShortMove e_move;
    if (tt_peek(&e_flag, &e_depth, &e_score, &e_move) && (e_flag == TT_LOWER || e_flag == TT_EXACT) &&
        e_depth >= depth - 3 * ONE_PLY && !is_mate_score(e_score) && move_pair(e_move) == move_pair(ns.node_hash)) {
      const int singular_beta = e_score - SINGULAR_MARGIN * (depth / ONE_PLY);
      const int v = search(singular_beta - 1, singular_beta, depth / 2, 0, in_check, move_pair(ns.node_hash));
      if (stop_search) return 0;
      clear_pv_row();  // the nested search's line is not this node's
      if (v < singular_beta) {
        singular = 1;
      } else if (singular_beta >= beta) {
#ifdef ZQ_AUDIT
        audit_node_cut(AUDIT_MULTI_CUT, alpha, beta, depth, allow_null, true);
#endif
        return singular_beta;
      }
    }
  }

  int best = -INFINITE_SCORE;
  int best_from = 0, best_to = 0;
  int moves_counted = 0;
  int bound = TT_UPPER;
  const int history_bonus =
      search_steps.history_gravity ? quiet_bonus(depth / ONE_PLY) : (depth / ONE_PLY) * (depth / ONE_PLY);
  // The quiet moves that failed to cut here, for the malus, the best move's
  // index while it is quiet, and the captures that failed to cut.
  int quiets_tried = 0;
  int quiet_from[QUIETS_KEPT], quiet_to[QUIETS_KEPT];
  int best_quiet = -1;
  TriedCaptures captures_tried;

#ifdef ZQ_AUDIT
  audit_visit(ply);
#endif
  hash_move = ns.node_hash;
  generate_moves_in_check_known(in_check);
  start_picking();
  for (;;) {
    const int index = pick_next();
    if (index < 0) break;
    if (excluded && move_pair(move_list[index].from, move_list[index].to) == excluded) continue;
    make_move(index);
    if (depth > ONE_PLY + 1) tt_prefetch(hash_key);  // the child probes the table too
    eval_cache_prefetch();                            // and nearly every child evaluates
    if (!move_was_legal()) {
      unmake_move();
      continue;
    }
    moves_counted++;
    nodes++;
    const int gives_check = move_gives_check();
    int new_depth = extend_or_prune(ns, index, depth, in_check, gives_check, moves_counted, &best);
#ifdef ZQ_AUDIT
    if (new_depth == MOVE_PRUNED) audit_note_cut_move(ply - 1, move_list[index].from, move_list[index].to);
    audit_move(alpha, gives_check);
#endif
    if (new_depth == MOVE_PRUNED) {
      unmake_move();
      continue;
    }
    if (singular && new_depth < depth &&
        move_pair(move_list[index].from, move_list[index].to) == move_pair(ns.node_hash)) {
      stat_extensions++;
      new_depth = depth;
    }

    int v;
    if (moves_counted == 1) {
      v = -search(-beta, -alpha, new_depth, 1, gives_check);
    } else if (!reduced_search(ns, index, depth, new_depth, gives_check, moves_counted, alpha, &v)) {
      v = -search(-alpha - 1, -alpha, new_depth, 1, gives_check);
      if (v > alpha && v < beta && !stop_search) v = -search(-beta, -alpha, new_depth, 1, gives_check);
    }
    unmake_move();
    if (stop_search) return 0;

    const Move& m = move_list[index];
    const bool quiet = m.captured == 0 && m.promotion == 0;
    if (search_steps.history_malus && quiet && v < beta && quiets_tried < QUIETS_KEPT) {
      quiet_from[quiets_tried] = m.from;
      quiet_to[quiets_tried++] = m.to;
    }
    if (search_steps.capture_history && m.captured != 0 && v < beta) captures_tried.add(m);
    if (v <= best) continue;
    best_from = m.from;
    best_to = m.to;
    if (v <= alpha) {
      best = v;
      continue;
    }
    if (!search_steps.history_gravity) {
      raise_history(m.from, m.to, history_bonus);
      if (search_steps.continuation_history && quiet) {
        const ContinuationRows rows = continuation_rows();
        update_continuations(m.from, m.to, history_bonus, rows.one, rows.two);
      }
    }
    if (v < beta) {
      alpha = best = v;
      update_pv(index);
      bound = TT_EXACT;
      best_quiet = quiet ? index : -1;
      continue;
    }
    update_killers(v, m.from, m.to, m.captured, m.promotion);
    if (search_steps.history_gravity && quiet) reward_quiet(m.from, m.to, history_bonus);
    if (search_steps.history_malus && quiet)
      lower_tried_quiets(quiet_from, quiet_to, quiets_tried, history_bonus, move_pair(m.from, m.to));
    if (search_steps.counter_move && quiet) remember_counter(m);
    if (search_steps.capture_history) refute_captures(m, captures_tried, history_bonus);
    if (!excluded) tt_store(depth, v, TT_LOWER, m.from, m.to);
    return v;
  }

  // Without the excluded move nothing is left: that move is the only one,
  // and the test fails low.
  if (moves_counted == 0) return excluded ? alpha : in_check ? ply - MATE_SCORE : 0;
#ifdef ZQ_AUDIT
  if (bound == TT_EXACT && !excluded) audit_exact_node(ply, best_from, best_to);
#endif
  // Under gravity the quiet move best at a PV node gains as a cut-off would
  // have it, the quiet moves tried before it losing with the malus.
  if (search_steps.history_gravity && bound == TT_EXACT && best_quiet >= 0) {
    const Move& m = move_list[best_quiet];
    reward_quiet(m.from, m.to, history_bonus);
    if (search_steps.history_malus)
      lower_tried_quiets(quiet_from, quiet_to, quiets_tried, history_bonus, move_pair(m.from, m.to));
  }
  if (!excluded) tt_store(depth, best, bound, best_from, best_to);
  return best;
}

}  // namespace zq
