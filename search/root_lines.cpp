#include "search/root_lines.h"

#include <cmath>
#include <cstdint>

#include "core/position.h"
#include "core/random.h"
#include "core/score.h"
#include "moves/make_move.h"
#include "moves/ordering.h"
#include "search/clock.h"
#include "search/memory.h"
#include "search/root.h"
#include "search/think.h"
#include "search/time_budget.h"
#include "search/time_policy.h"

namespace zq {


namespace {

constexpr int ROOT_SLOTS = 512;        // root moves the line search keeps; a position has fewer
constexpr int STRENGTH_LINES = 4;      // lines the strength limit chooses among
constexpr int STRENGTH_PACE_SHARE = 2;  // a limited move waits for 1 / this of its budget

int line_score[ROOT_SLOTS];                  // [slot]: score of the root move from its last search
bool line_exact[ROOT_SLOTS];                 // [slot]: that score is exact, not an upper bound
ShortMove line_moves[ROOT_SLOTS][MAX_PLY + 1];  // [slot]: its line, as row 0 of pv_table held it
int line_depth[ROOT_SLOTS];                  // [slot]: iteration of that line
int order[ROOT_SLOTS];                       // root slots, best first after each iteration
Random choice_random{0};                     // generator of the strength limit's choices, 0 until the first

// A number for the strength limit's choice; the games differ from one to
// the next, and the keys of the position are not touched.
uint32_t next_choice() {
  if (choice_random.state == 0) choice_random.state = static_cast<uint64_t>(now_ms()) | 1;  // seeded by the clock
  return static_cast<uint32_t>(choice_random.next() >> 32);
}

void save_line(int slot) { save_root_line(line_moves[slot]); }

void load_line(int slot) { load_root_line(line_moves[slot]); }

// Best first: exact scores above bounds, then by score; ties keep their order.
bool better(int a, int b) {
  if (line_exact[a] != line_exact[b]) return line_exact[a];
  return line_score[a] > line_score[b];
}

void sort_order(int count) {
  for (int i = 1; i < count; i++) {
    const int s = order[i];
    int j = i;
    while (j > 0 && better(s, order[j - 1])) {
      order[j] = order[j - 1];
      j--;
    }
    order[j] = s;
  }
}

void report_lines(int n, int shown) {
  for (int k = 0; k < shown; k++) {
    const int slot = order[k];
    load_line(slot);
    if (think_hooks.numbered_line && search_limits.lines > 1)
      think_hooks.numbered_line(n, k + 1, line_score[slot]);
    else if (k == 0 && think_hooks.best_line && (n > 5 || think_hooks.short_iterations))
      think_hooks.best_line(n, line_score[slot]);
  }
}

// The line the strength limit plays: the best line's score against each
// other line's, each with a random allowance up to the level's slack.
int strength_choice(int shown) {
  const StrengthRow level = strength_level(search_limits.strength_elo);
  const int best = line_score[order[0]];
  if (is_mate_score(best)) return 0;
  int chosen = 0, chosen_value = -INFINITE_SCORE;
  for (int k = 0; k < shown; k++) {
    const int s = line_score[order[k]];
    if (!line_exact[order[k]] || is_mate_score(s)) continue;
    const int value = s + static_cast<int>(next_choice() % static_cast<uint32_t>(level.slack_cp + 1));
    if (value > chosen_value) {
      chosen_value = value;
      chosen = k;
    }
  }
  return chosen;
}

}  // namespace

namespace {

// A promotion is named with its kind: e7e8n lets the search play only the
// knight.
bool filter_holds(const ShortMove& f, const Move& m) {
  return f.from == m.from && f.to == m.to && f.promotion == m.promotion;
}

}  // namespace

StrengthRow strength_level(int elo) {
  int i = 0;  // the row at or below elo
  while (i + 1 < STRENGTH_ROW_COUNT && STRENGTH_ROWS[i + 1].elo <= elo) i++;
  const StrengthRow& low = STRENGTH_ROWS[i];
  if (elo <= low.elo || i + 1 == STRENGTH_ROW_COUNT) return low;
  const StrengthRow& high = STRENGTH_ROWS[i + 1];
  if (high.style != low.style || low.nodes == 0 || high.nodes == 0) return low;
  const double t = static_cast<double>(elo - low.elo) / (high.elo - low.elo);
  StrengthRow s = low;
  s.elo = elo;
  s.nodes = static_cast<uint64_t>(std::lround(static_cast<double>(low.nodes) *
                                              std::pow(static_cast<double>(high.nodes) / low.nodes, t)));
  s.slack_cp = static_cast<int>(std::lround(low.slack_cp + (high.slack_cp - low.slack_cp) * t));
  return s;
}

bool strength_limited() {
  return search_limits.strength_elo > 0 && strength_level(search_limits.strength_elo).nodes != 0;
}

Style style_in_force(Style chosen, int strength_elo) {
  if (strength_elo <= 0) return chosen;
  return strength_level(strength_elo).style;
}

bool root_lines_needed() { return search_limits.lines > 1 || strength_limited(); }

int strength_pace_ms(int limit_ms) { return limit_ms / STRENGTH_PACE_SHARE; }

int apply_root_filter(int m, int legal) {
  const int root_filter_count = search_limits.filter_count;
  const ShortMove* const root_filter = search_limits.filter;
  if (root_filter_count == 0) return legal;
  int kept = 0;
  for (int i = 0; i < m; i++) {
    if (move_list[i].score == SCORE_PICKED) continue;
    for (int k = 0; k < root_filter_count; k++)
      if (filter_holds(root_filter[k], move_list[i])) {
        kept++;
        break;
      }
  }
  if (kept == 0) return legal;
  for (int i = 0; i < m; i++) {
    if (move_list[i].score == SCORE_PICKED) continue;
    bool listed = false;
    for (int k = 0; k < root_filter_count && !listed; k++)
      listed = filter_holds(root_filter[k], move_list[i]);
    if (!listed) move_list[i].score = SCORE_PICKED;
  }
  return kept;
}

int iterate_lines(int m, int legal, int depth_limit) {
  if (m > ROOT_SLOTS) m = ROOT_SLOTS;
  const int lines_wanted = search_limits.lines;
  int want = lines_wanted;
  uint64_t node_limit = 0;  // nodes of this move under the strength limit; 0 for none
  if (strength_limited()) {
    if (want < STRENGTH_LINES) want = STRENGTH_LINES;
    node_limit = strength_level(search_limits.strength_elo).nodes;
  }
  bool out_of_nodes = false;
  int best_slot = -1;  // the best line's slot after the last iteration
  if (want > legal) want = legal;
  const int shown = lines_wanted < want ? lines_wanted : want;

  int count = 0;
  for (int i = 0; i < m; i++) {
    if (move_list[i].score == SCORE_PICKED) continue;
    order[count++] = i;
    line_score[i] = -INFINITE_SCORE;
    line_exact[i] = false;
    line_depth[i] = 0;
    line_moves[i][0].from = 0;
  }

  for (;;) {
    const int n = current_iteration;
    if (stop_search) break;
    const int64_t elapsed = now_ms() - search_start_ms;
    if (n > 1 && !time_policy->may_start(n, elapsed)) break;
    if (legal == 1 && n > 4) break;

    const int d = ONE_PLY * (n - 1);
    int exact = 0;  // exact lines of this iteration so far
    int floor_score = -INFINITE_SCORE;  // score of the want-th of them
    int searched = 0;
    for (int pos = 0; pos < count; pos++) {
      const int slot = order[pos];
      if (think_hooks.progress && !bench_mode) think_hooks.progress(slot);
      pv_table[0][0].from = 0;
      first_root_move = pos == 0 ? 1 : 0;
      const int alpha = exact >= want ? floor_score : -INFINITE_SCORE;
      make_move(slot);
      const int v = -reply_search(-INFINITE_SCORE, -alpha, d);
      unmake_move();
      if (stop_search) break;
      searched++;
      out_of_nodes = node_limit > 0 && nodes >= node_limit;
      line_score[slot] = v;
      line_exact[slot] = v > alpha;
      if (v > alpha) {
        update_pv(slot);
        save_line(slot);
        line_depth[slot] = n;
        // The want-th best exact score so far bounds the moves still to come.
        exact++;
        if (exact >= want) {
          int kth_scores[MAX_LINES + STRENGTH_LINES];
          int c = 0;
          for (int q = 0; q <= pos; q++)
            if (line_exact[order[q]] && line_depth[order[q]] == n && c < MAX_LINES + STRENGTH_LINES)
              kth_scores[c++] = line_score[order[q]];
          // Partial selection: the want-th greatest of the c scores.
          for (int a = 0; a < want && a < c; a++)
            for (int b = a + 1; b < c; b++)
              if (kth_scores[b] > kth_scores[a]) {
                const int t = kth_scores[a];
                kth_scores[a] = kth_scores[b];
                kth_scores[b] = t;
              }
          floor_score = kth_scores[want - 1 < c ? want - 1 : c - 1];
        }
      }
      if (out_of_nodes) break;
    }
    if (searched == 0) break;
    // A stopped iteration keeps the older results of the moves it did not
    // reach; they sort after the moves it finished.
    for (int pos = searched; pos < count; pos++) line_exact[order[pos]] = false;
    sort_order(count);
    const bool cut = stop_search || out_of_nodes;
    if (cut && line_depth[order[0]] != n) break;
    report_lines(n, shown);
    if (cut) break;
    // The style's time policy hears of a new best line and of the finished
    // iteration, as in the normal search.
    if (n > 1 && order[0] != best_slot) {
      best_move_changes[n]++;
      time_policy->new_best_move(n);
    }
    best_slot = order[0];
    record_iteration(n, line_score[best_slot], move_list[best_slot]);
    if (think_hooks.iteration_finished) {
      load_line(order[0]);
      think_hooks.iteration_finished(n, line_score[order[0]]);
    }
    current_iteration++;
    if (current_iteration > depth_limit) break;
  }

  const int k = strength_limited() ? strength_choice(want) : 0;
  const int slot = order[k];
  load_line(slot);
  const int score = line_score[slot];
  current_iteration = line_depth[slot] > 0 ? line_depth[slot] : 1;
  promote_to_front(slot);
  return score;
}

}  // namespace zq
