// The pruning audit's counters and verification searches (audit builds only).
#include "search/audit.h"

#ifdef ZQ_AUDIT

#include <cstdlib>
#include <cstring>

#include "core/position.h"
#include "core/search_steps.h"
#include "core/score.h"
#include "eval/evaluate.h"
#include "moves/make_move.h"
#include "moves/picker.h"
#include "search/pruning.h"
#include "search/search.h"
#include "search/think.h"

namespace zq {

// The figures here are thread-local, so audit_clear zeroes only the calling thread's copy, while
// audit_every and revisit_table are shared by every thread.
__thread AuditCount audit_count[AUDIT_STEPS];
__thread int audit_nested = 0;
__thread int audit_leave_out = -1;
__thread uint64_t audit_verify_nodes = 0;
int audit_every = 0;
__thread int audit_iteration = 1;
__thread int audit_move_step = -1;
__thread unsigned audit_move_shadows = 0;
__thread int audit_move_depth = 0;
__thread AuditEval audit_eval;
__thread AuditRevisit audit_revisit;

namespace {

constexpr int EVAL_SAMPLE = 16;      // one evaluating node in this many gets the dear figures
constexpr int REVISIT_BITS = 18;     // entries per iteration parity: 2^18
constexpr int REVISIT_MOVES = 24;    // cut moves kept per node
constexpr int REVISIT_FIRST_PLY = 2;
constexpr int REVISIT_LAST_PLY = 8;

// The moves cut at one position during one iteration. Both key and iteration must match before n
// and moves mean anything; a zeroed entry carries iteration 0, which matches no iteration counted
// from 1.
struct RevisitEntry {
  uint64_t key;
  int iteration;
  int n;
  uint16_t moves[REVISIT_MOVES];
};

RevisitEntry* revisit_table = nullptr;  // [parity << REVISIT_BITS | index]
__thread RevisitEntry* entry_at[MAX_PLY + 1];
// The key of the position each static_eval slot was last written for, kept in step with
// static_eval so that a stale slot can be told from a true one; ~key marks a position in check.
__thread uint64_t slot_key[STATIC_EVAL_LEAD + MAX_PLY];
__thread uint64_t line_key[LINE_EVAL_LEAD + GAME_HISTORY_SIZE];  // position whose value line_eval holds, ~key for unknown
__thread uint64_t act_serial[AUDIT_STEPS];
__thread uint64_t eval_serial = 0;

// Unique only while to is below 128: from 12 to 28 gives 12 * 128 + 28 = 1564. The promotion is
// left out, so promotions between the same squares share one code.
inline uint16_t move_code(int from, int to) { return static_cast<uint16_t>(from << 7 | to); }

// Odd and even iterations use separate halves, so iteration 6 writes its entries while those of
// iteration 5 can still be read; iteration 7 then overwrites them.
RevisitEntry& revisit_slot(int iteration, uint64_t key) {
  return revisit_table[(static_cast<uint64_t>(iteration & 1) << REVISIT_BITS) | (key & ((1u << REVISIT_BITS) - 1))];
}

bool revisit_ply(int node_ply) {
  return revisit_table && !audit_nested && node_ply >= REVISIT_FIRST_PLY && node_ply <= REVISIT_LAST_PLY;
}

}  // namespace

const char* audit_step_name(int step) {
  // The order must follow AuditStep, which indexes it; a leading asterisk marks a shadow step.
  static const char* const names[AUDIT_STEPS] = {
      "razoring",          "static null move", "null move",         "ProbCut",        "multi-cut",
      "futility",          "move count",       "SEE (quiet)",       "LMR (fail low)", "*RFP 4-7 plies",
      "*RFP 4-7 improving", "*LMP (3+d^2)/(2-i)", "*SEE captures", "*history < 1/32",
  };
  return names[step];
}

void audit_clear() {
  std::memset(audit_count, 0, sizeof audit_count);
  std::memset(act_serial, 0, sizeof act_serial);
  std::memset(&audit_eval, 0, sizeof audit_eval);
  std::memset(&audit_revisit, 0, sizeof audit_revisit);
  audit_verify_nodes = 0;
  audit_iteration = 1;
  eval_serial = 0;
  // Two halves of 2^18 entries at 64 bytes each: 32 MiB.
  const size_t bytes = sizeof(RevisitEntry) << (REVISIT_BITS + 1);
  if (!revisit_table) revisit_table = static_cast<RevisitEntry*>(std::malloc(bytes));
  std::memset(revisit_table, 0, bytes);
  std::memset(entry_at, 0, sizeof entry_at);
}

// Needs audit_clear to have run first, as that allocates the table. Iteration numbers restart
// here, so entries left from the last position could otherwise match by key and iteration.
void audit_new_position() {
  audit_iteration = 1;
  std::memset(revisit_table, 0, sizeof(RevisitEntry) << (REVISIT_BITS + 1));
  std::memset(entry_at, 0, sizeof entry_at);
}

bool audit_act(int step) {
  if (audit_nested) return false;
  audit_count[step].acts++;
  // With audit_every at 4, acts 4, 8, 12 and so on of each step are verified; at 0 acts are
  // counted and none is verified.
  return audit_every > 0 && ++act_serial[step] % static_cast<uint64_t>(audit_every) == 0;
}

void audit_node_cut(int step, int alpha, int beta, int depth, int allow_null, bool fail_high) {
  if (!audit_act(step)) return;
  const uint64_t before = nodes;
  audit_nested++;
  // Set just before the call so that this same node, searched again with the same window, skips
  // the step; cleared afterwards so that it cannot reach a later node.
  audit_leave_out = step;
  const int v = search(alpha, beta, depth, allow_null, 0);
  audit_leave_out = -1;
  audit_nested--;
  audit_verify_nodes += nodes - before;
  // A stopped search returns no usable score, so the act stays counted but not checked.
  if (stop_search) return;
  audit_count[step].checked++;
  // A claimed fail high with beta 50 is wrong if v is 30; a claimed fail low with alpha 20 is
  // wrong if v is 35.
  if (fail_high ? v < beta : v > alpha) audit_count[step].wrong++;
}

namespace {

// The made move searched at depth against alpha: true when it raises it.
bool raises_alpha(int alpha, int depth, int gives_check, bool* stopped) {
  const uint64_t before = nodes;
  audit_nested++;
  // The move is already made, so the null window is the opponent's: alpha 20 gives (-21, -20), and
  // a reply score of -35 comes back as 35, above alpha.
  const int v = -search(-alpha - 1, -alpha, depth, 1, gives_check);
  audit_nested--;
  audit_verify_nodes += nodes - before;
  *stopped = stop_search;
  return v > alpha;
}

}  // namespace

void audit_move(int alpha, int gives_check) {
  if (audit_nested) return;
  const int step = audit_move_step;
  const unsigned shadows = audit_move_shadows;
  const int depth = audit_move_depth;
  // Taken into locals and reset before any search, so that a later move cannot inherit this
  // verdict.
  audit_move_step = -1;
  audit_move_shadows = 0;
  bool verify = step >= 0 && audit_act(step);
  unsigned sampled = 0;
  // Every shadow bit counts as an act of its step, even when none of them is due for verification.
  for (int s = AUDIT_FIRST_SHADOW; s < AUDIT_STEPS; s++)
    if ((shadows >> s & 1) && audit_act(s)) sampled |= 1u << s;
  if (!verify && !sampled) return;
  bool stopped;
  const int score_kept = current_move_score;  // the node's reduction still reads it
  const bool wrong = raises_alpha(alpha, depth, gives_check, &stopped);
  current_move_score = score_kept;
  if (stopped) return;
  // One search serves all the steps sampled for this move: if futility and a shadow both fell due,
  // both are checked against the same verdict.
  for (int s = 0; s < AUDIT_STEPS; s++) {
    if (!(s == step && verify) && !(sampled >> s & 1)) continue;
    audit_count[s].checked++;
    if (wrong) audit_count[s].wrong++;
  }
}

void audit_reduced(int alpha, int new_depth) {
  if (!audit_act(AUDIT_LMR)) return;
  bool stopped;
  const bool wrong = raises_alpha(alpha, new_depth, 0, &stopped);
  if (stopped) return;
  audit_count[AUDIT_LMR].checked++;
  if (wrong) audit_count[AUDIT_LMR].wrong++;
}

void audit_visit(int node_ply) {
  if (!revisit_ply(node_ply)) return;
  RevisitEntry& e = revisit_slot(audit_iteration, hash_key);
  // A position met again within the iteration keeps the moves already noted; any other occupant of
  // the slot is replaced.
  if (e.key != hash_key || e.iteration != audit_iteration) {
    e.key = hash_key;
    e.iteration = audit_iteration;
    e.n = 0;
  }
  // Remembered by ply because hash_key changes once a move is made, and audit_note_cut_move must
  // still find the node's entry.
  entry_at[node_ply] = &e;
}

void audit_note_cut_move(int node_ply, int from, int to) {
  if (!revisit_ply(node_ply) || !entry_at[node_ply]) return;
  RevisitEntry& e = *entry_at[node_ply];
  // Once the list is full, further cut moves are dropped, so was_cut can only be undercounted by
  // it.
  if (e.iteration != audit_iteration || e.n >= REVISIT_MOVES) return;
  const uint16_t code = move_code(from, to);
  for (int k = 0; k < e.n; k++)
    if (e.moves[k] == code) return;
  e.moves[e.n++] = code;
}

void audit_exact_node(int node_ply, int best_from, int best_to) {
  if (!revisit_ply(node_ply) || audit_iteration < 2) return;
  const RevisitEntry& e = revisit_slot(audit_iteration - 1, hash_key);
  if (e.key != hash_key || e.iteration != audit_iteration - 1) return;
  audit_revisit.exact_nodes++;
  const uint16_t code = move_code(best_from, best_to);
  for (int k = 0; k < e.n; k++)
    if (e.moves[k] == code) {
      audit_revisit.was_cut++;
      return;
    }
}

void audit_in_check_node() {
  // The complement says that this position was here but did not evaluate, which audit_node_eval
  // counts apart from a slot left by some other position.
  slot_key[STATIC_EVAL_LEAD + ply] = ~hash_key;
  line_key[LINE_EVAL_LEAD + game_ply] = ~hash_key;
}

void audit_line_slot(int in_check) { line_key[LINE_EVAL_LEAD + game_ply] = in_check ? ~hash_key : hash_key; }

void audit_eval_slot_restored() { slot_key[STATIC_EVAL_LEAD + ply] = hash_key; }

void audit_node_eval(int eval) {
  slot_key[STATIC_EVAL_LEAD + ply] = hash_key;  // the slot is written inside verifications too
  line_key[LINE_EVAL_LEAD + game_ply] = hash_key;
  if (audit_nested) return;
  AuditEval& a = audit_eval;
  a.nodes++;
  const bool known = ply >= 2 && game_ply >= 2;
  // The slot improving read and the position it should hold: on the line,
  // two plies up, or four past a check, or none.
  uint64_t key = slot_key[ply];
  int value = static_eval[ply];
  int back = 2;
  if (search_steps.improving_on_line) {
    const int* slot = &line_eval[LINE_EVAL_LEAD + game_ply];
    back = slot[-2] != EVAL_UNKNOWN ? 2 : slot[-4] != EVAL_UNKNOWN ? 4 : 0;
    if (back == 4) a.four_back++;
    if (back == 0) a.none_known++;
    if (back > 0) {
      key = line_key[LINE_EVAL_LEAD + game_ply - back];
      value = slot[-back];
    }
  }
  if (back == 0 || !known || game_ply < back) {
    if (known && back == 0) a.improving++;
  } else {
    // The hash recorded back plies earlier in the game record is the position the slot ought to
    // describe.
    const uint64_t expected = undo_stack[game_ply - back].hash;
    if (key != expected) {
      a.stale++;
      if (key == ~expected) a.stale_in_check++;
      // For back 2 these are the positions one and three plies up, where the other side was to
      // move.
      if (key == undo_stack[game_ply - back + 1].hash || (game_ply > back && key == undo_stack[game_ply - back - 1].hash))
        a.stale_flipped++;
    } else if (back == 2) {
      a.swing_two += std::abs(eval - value);
      a.swing_two_n++;
    }
    // Counted for stale slots as well, since the comparison uses the value held there whichever
    // position wrote it.
    if (eval > value) a.improving++;
  }
  if (++eval_serial % EVAL_SAMPLE) return;
  const int full = evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  if (full != eval) a.lazy_differs++;
  a.lazy_gap += std::abs(full - eval);
  // The bare king's scale says nothing of the margins; the record needs room for the pass.
  if (std::abs(full) > 3000 || game_ply >= GAME_HISTORY_SIZE - 2) return;
  make_null_move();
  const int after = evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  unmake_null_move();
  // The two values are from opposite sides, so they cancel when the pass changes nothing: 40
  // before and -28 after give a swing of 12.
  a.null_swing += std::abs(full + after);
  a.null_swing_n++;
  const uint64_t before = nodes;
  // Raised so that the quiescence search adds nothing to the audit's own counts; its nodes go to
  // audit_verify_nodes instead.
  audit_nested++;
  const int q = quiesce(-INFINITE_SCORE, INFINITE_SCORE, 0);
  audit_nested--;
  audit_verify_nodes += nodes - before;
  a.quiet_gap += std::abs(q - full);
  a.quiet_gap_signed += q - full;
  const int gap = std::abs(q - full);
  // Upper bounds are exclusive: a gap of 49 goes to bucket 1, 50 to bucket 2 and 400 to bucket 5.
  a.gap_bucket[gap == 0 ? 0 : gap < 50 ? 1 : gap < 100 ? 2 : gap < 200 ? 3 : gap < 400 ? 4 : 5]++;
}

}  // namespace zq

#endif
