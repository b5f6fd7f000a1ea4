// The alpha-beta node: draws, mate distance, the poll, the table, the
// selective steps, and a principal-variation move loop.
#include "search/search.h"

#include "core/position.h"
#include "eval/eval_cache.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "search/memory.h"
#include "search/pruning.h"
#include "search/tablebase.h"
#include "search/think.h"
#include "search/tt.h"

namespace zq {

__thread int current_move_score = 0;
__thread uint64_t pick_keys[MOVE_LIST_SIZE + MOVE_LIST_SLACK];
__thread int pick_round[MAX_PLY + 1];
__thread int pick_next_key[MAX_PLY + 1];
__thread int pick_last_key[MAX_PLY + 1];
__thread int pick_second[MAX_PLY + 1];

namespace {

constexpr int HISTORY_LIMIT = 1800000;  // history values stay below the capture and killer scores

}  // namespace

void raise_history(int from, int to, int bonus) {
  add_history(from, to, bonus);
  if (history_max <= HISTORY_LIMIT) return;
  // A quarter of every value once one grew too large, so that recent
  // successes weigh as much as old ones and the scores stay below the killers.
  history_max >>= 2;
  for (int c = 0; c <= 2; c += 2)
    for (int f = 21; f <= 98; f++)
      for (int t = 21; t <= 98; t++) history[c][f][t] >>= 2;
}

int pick_move() {
  // The first greatest score wins, as the selects below keep an earlier
  // move on a tie; they also spare the loop a branch that follows the data.
  int best = -1;
  int best_score = SCORE_PICKED;
  const Move* const list = move_list;
  for (int i = move_start[ply], end = move_start[ply + 1]; i < end; i++) {
    const int score = list[i].score;
    const bool better = score > best_score;
    best = better ? i : best;
    best_score = better ? score : best_score;
  }
  if (best >= 0) {
    current_move_score = best_score;
    move_list[best].score = SCORE_PICKED;
  }
  return best;
}

namespace {

// The scan of a node's first pick also finds the move its second pick will
// take: the first greatest score among the others, which no pick can change
// in between. Returns the first, as pick_move would, and leaves the second
// (or -1) in pick_second.
__attribute__((noinline)) int pick_first_two() {
  int best = -1, second = -1;
  int best_score = SCORE_PICKED, second_score = SCORE_PICKED;
  const Move* const list = move_list;
  for (int i = move_start[ply], end = move_start[ply + 1]; i < end; i++) {
    const int score = list[i].score;
    if (score > second_score) {
      if (score > best_score) {
        second = best;
        second_score = best_score;
        best = i;
        best_score = score;
      } else {
        second = i;
        second_score = score;
      }
    }
  }
  pick_second[ply] = second;
  if (best >= 0) {
    current_move_score = best_score;
    move_list[best].score = SCORE_PICKED;
  }
  return best;
}

// Sorts the moves of the ply that pick_move would still take (score above
// SCORE_PICKED) by falling score and, on ties, rising index: the order in
// which repeated pick_move calls would return them.
//
// The quiet moves without history (score 0) are often half of the list, and
// their order is already theirs: they wait apart, past the end of the
// segment, while the others are sorted by insertion, and then take their
// place between the positive and the negative scores. The sorted moves
// would otherwise have to pass them one by one.
__attribute__((noinline)) void sort_remaining() {
  const int first = move_start[ply], end = move_start[ply + 1];
  const bool room = end + (end - first) <= MOVE_LIST_SIZE + MOVE_LIST_SLACK;
  int n = first;    // sorted keys: pick_keys[first, n)
  int zeros = end;  // waiting keys of score 0: pick_keys[end, zeros)
  for (int i = first; i < end; i++) {
    const int score = move_list[i].score;
    if (score <= SCORE_PICKED) continue;
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(score) ^ 0x80000000u) << 32) |
                         (0xffffffffu - static_cast<uint32_t>(i));
    if (score == 0 && room) {
      pick_keys[zeros++] = key;
      continue;
    }
    // Insertion, greatest key first: the lists are short.
    int j = n++;
    while (j > first && pick_keys[j - 1] < key) {
      pick_keys[j] = pick_keys[j - 1];
      j--;
    }
    pick_keys[j] = key;
  }
  const int waiting = zeros - end;
  if (waiting > 0) {
    // The negative scores (captures of the quiescence order) move up to
    // make room.
    int split = n;
    while (split > first && static_cast<int>(static_cast<uint32_t>(pick_keys[split - 1] >> 32) ^ 0x80000000u) < 0)
      split--;
    for (int j = n - 1; j >= split; j--) pick_keys[j + waiting] = pick_keys[j];
    for (int z = 0; z < waiting; z++) pick_keys[split + z] = pick_keys[end + z];
    n += waiting;
  }
  pick_next_key[ply] = first;
  pick_last_key[ply] = n;
}

}  // namespace

namespace {

// The next move of the sorted keys, or -1 once they are used up.
inline int next_sorted() {
  if (pick_next_key[ply] == pick_last_key[ply]) return -1;
  const uint64_t key = pick_keys[pick_next_key[ply]++];
  const int index = static_cast<int>(0xffffffffu - static_cast<uint32_t>(key));
  current_move_score = static_cast<int>(static_cast<uint32_t>(key >> 32) ^ 0x80000000u);
  move_list[index].score = SCORE_PICKED;
  return index;
}

}  // namespace

int pick_next() {
  int& round = pick_round[ply];
  // Most calls come once the keys are sorted: that path is tested first,
  // and the scans stay out of line so that it saves no registers for them.
  if (round == 3) return next_sorted();
  if (round == 0) {
    // Most nodes end after their first move, and many after their second:
    // one scan finds both for less than the sort would cost.
    round = 1;
    return pick_first_two();
  }
  if (round == 1) {
    round = 2;
    const int second = pick_second[ply];
    if (second >= 0) {
      current_move_score = move_list[second].score;
      move_list[second].score = SCORE_PICKED;
    }
    return second;
  }
  sort_remaining();
  round = 3;
  return next_sorted();
}

int is_repetition() {
  const int first = game_ply - fifty_clock > 0 ? game_ply - fifty_clock : 0;
  for (int i = first; i < game_ply; i++)
    if (undo_stack[i].hash == hash_key) return 1;
  return 0;
}

int out_of_room() {
  return move_start[ply] > MOVE_LIST_SIZE || game_ply >= GAME_HISTORY_SIZE - 2;
}

int search(int alpha, int beta, int depth, int allow_null, int in_check) {
  NodeState ns{};
  ns.both_have_pieces = white_pieces > 0 && black_pieces > 0;
  ns.null_ok = 1;
  clear_pv_row();

  // Less than a ply left: only the pending captures are resolved.
  if (depth <= 1) return quiesce(alpha, beta, 0);
  // The ply tables end here, and the move list and the record must keep
  // room for the line: such a node is scored statically.
  if (ply > MAX_SEARCH_PLY || out_of_room()) return evaluate(alpha, beta);

  // Draws by repetition (one earlier occurrence suffices: the side that can
  // repeat once can repeat again) and by the fifty-move rule.
  if (is_repetition()) return 0;
  if (fifty_clock > 99) return 0;

  // Within the tables their value is exact; far from the leaves a probe may
  // read the files, near them only the cache.
  if (tablebase_may_hold()) {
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
  // only off the PV, where the line itself is not needed.
  int tt_score = 0;
  const int flag = tt_probe(depth, &tt_score, beta, &ns.null_ok);
  if (flag == TT_UPPER && tt_score <= alpha) return tt_score;
  if (flag == TT_LOWER && tt_score >= beta) return tt_score;
  if (flag == TT_EXACT && !ns.pv_node) return tt_score;
  ns.node_hash = hash_move;

  if (!in_check) {
    int score;
    if (before_move_loop(ns, alpha, beta, depth, allow_null, &score)) return score;
  }

  int best = -INFINITE_SCORE;
  int best_from = 0, best_to = 0;
  int moves_counted = 0;
  int bound = TT_UPPER;
  const int history_bonus = (depth / ONE_PLY) * (depth / ONE_PLY);

  hash_move = ns.node_hash;
  generate_moves_in_check_known(in_check);
  start_picking();
  for (;;) {
    const int index = pick_next();
    if (index < 0) break;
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
    const int new_depth = extend_or_prune(ns, index, depth, in_check, gives_check, moves_counted, &best);
    if (new_depth == MOVE_PRUNED) {
      unmake_move();
      continue;
    }

    int v;
    if (moves_counted == 1) {
      v = -search(-beta, -alpha, new_depth, 1, gives_check);
    } else if (!reduced_search(index, depth, new_depth, gives_check, moves_counted, alpha, &v)) {
      v = -search(-alpha - 1, -alpha, new_depth, 1, gives_check);
      if (v > alpha && v < beta && !stop_search) v = -search(-beta, -alpha, new_depth, 1, gives_check);
    }
    unmake_move();
    if (stop_search) return 0;

    if (v <= best) continue;
    const Move& m = move_list[index];
    best_from = m.from;
    best_to = m.to;
    if (v <= alpha) {
      best = v;
      continue;
    }
    raise_history(m.from, m.to, history_bonus);
    if (v < beta) {
      alpha = best = v;
      update_pv(index);
      bound = TT_EXACT;
      continue;
    }
    update_killers(v, m.from, m.to, m.captured, m.promotion);
    tt_store(depth, v, TT_LOWER, m.from, m.to);
    return v;
  }

  if (moves_counted == 0) return in_check ? ply - MATE_SCORE : 0;
  tt_store(depth, best, bound, best_from, best_to);
  return best;
}

}  // namespace zq
