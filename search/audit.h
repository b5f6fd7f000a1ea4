// The pruning audit, built only with -DZQ_AUDIT=ON (`make audit`): how often
// each selective step acts and, for one act in audit_every, whether a
// search without the step reaches the other verdict. Shadow steps are
// conditions the audit only watches (the search never acts on them): the
// pruning the strong engines do and this one does not. Nothing here exists
// in a normal build.
#pragma once

#include <cstdint>

namespace zq {

// The steps audited, also in a normal build, where only their names are used.
enum AuditStep {
  AUDIT_RAZOR,        // razoring: the node fails low
  AUDIT_STATIC_NULL,  // static null move: the node fails high
  AUDIT_NULL_MOVE,    // null move: the node fails high
  AUDIT_PROBCUT,      // ProbCut: the node fails high
  AUDIT_MULTI_CUT,    // the singular test's multi-cut: the node fails high
  AUDIT_FUTILITY,     // a quiet move pruned by futility
  AUDIT_MOVE_COUNT,   // a quiet move pruned by move count
  AUDIT_SEE_QUIET,    // a quiet move pruned for losing its man
  AUDIT_LMR,          // a reduced move that failed low
  // Shadows.
  AUDIT_RFP_DEEP,      // reverse futility at 4 to 7 plies, 120 cp a ply
  AUDIT_RFP_IMPROVING, // the same, 90 cp a ply when improving
  AUDIT_LMP_FORMULA,   // quiet move number above (3 + d * d) / (2 - improving), d <= 8 plies
  AUDIT_SEE_CAPTURE,   // a capture losing more than 100 cp a ply by exchange, d <= 6 plies
  AUDIT_HISTORY,       // a quiet move with a history under 1/32 of the largest, d <= 3 plies
  AUDIT_STEPS
};
constexpr int AUDIT_FIRST_SHADOW = AUDIT_RFP_DEEP;

#ifdef ZQ_AUDIT

struct AuditCount {
  uint64_t acts;     // times the step acted (or would have), outside verification searches
  uint64_t checked;  // of those, verified
  uint64_t wrong;    // of those, the verification reached the other verdict
};

extern __thread AuditCount audit_count[AUDIT_STEPS];  // per step, since audit_clear
extern __thread int audit_nested;            // verification searches running; nothing is counted inside one
extern __thread int audit_leave_out;         // step the next node entered leaves out, -1 for none; search takes it
extern __thread uint64_t audit_verify_nodes; // nodes searched by verifications
extern int audit_every;                      // one act of a step in this many is verified; 0 for none
extern __thread int audit_iteration;         // iteration running, set by the audit tool's hook

// The move extend_or_prune just handled: the step that pruned it (-1 none),
// the shadow steps that would prune it (bits), and the depth it would be
// searched to.
extern __thread int audit_move_step;
extern __thread unsigned audit_move_shadows;
extern __thread int audit_move_depth;

// Static-evaluation figures of nodes that evaluate before their move loop.
struct AuditEval {
  uint64_t nodes;         // nodes measured
  uint64_t stale;         // the slot two plies up was another position's
  uint64_t stale_in_check; // ... because that position was in check and did not evaluate
  uint64_t stale_flipped; // ... that of the position one or three plies up, the other side's (a pass between)
  uint64_t four_back;     // improving_on_line: the slot four plies up was read, two up being in check
  uint64_t none_known;    // ... neither was known, improving taken as true
  uint64_t improving;     // improving was set
  double swing_two;       // sum of |eval - eval two plies up| (true grandparent only)
  uint64_t swing_two_n;
  double null_swing;      // sum of |eval + eval after a pass|, one node in audit_every
  uint64_t null_swing_n;
  double quiet_gap;       // sum of |quiescence value - eval|, full window, same nodes
  double quiet_gap_signed;
  double lazy_gap;        // sum of |evaluate(window) - evaluate(full)|
  uint64_t lazy_differs;  // the window changed the value
  uint64_t gap_bucket[6]; // |quiescence - eval|: 0, under 50, 100, 200, 400, more
};
extern __thread AuditEval audit_eval;

// Later iteration's exact nodes (ply 2 to 8) whose best move the node had
// pruned or reduced at the iteration before.
struct AuditRevisit {
  uint64_t exact_nodes;  // exact nodes that the iteration before also searched
  uint64_t was_cut;      // ... whose best move it pruned or reduced (and saw fail low)
};
extern __thread AuditRevisit audit_revisit;

const char* audit_step_name(int step);
// Zeroes every figure; allocates the revisit table on first use.
void audit_clear();
// A new position: iterations count from 1 again, the revisit table empties.
void audit_new_position();
// Counts an act of step; true when it is to be verified.
bool audit_act(int step);
// A node-deciding step claims the node fails high (or low): verifies by
// the node's search without the step at this node.
void audit_node_cut(int step, int alpha, int beta, int depth, int allow_null, bool fail_high);
// After extend_or_prune, with the move made: verifies the move's pruning
// (real and shadow) by its search at full depth against alpha.
void audit_move(int alpha, int gives_check);
// A reduced move failed low: verifies by the unreduced search.
void audit_reduced(int alpha, int new_depth);
// The node at node_ply starts its move loop (its key is hash_key); a move
// it pruned or reduced and saw fail low; its end with an exact score and
// that best move, looked up among the moves the iteration before cut here.
void audit_visit(int node_ply);
void audit_note_cut_move(int node_ply, int from, int to);
void audit_exact_node(int node_ply, int best_from, int best_to);
// A node in check, which leaves its slot of static_eval as it was (and
// marks its line_eval slot unknown).
void audit_in_check_node();
// A root or reply node wrote its line_eval slot, EVAL_UNKNOWN when in check.
void audit_line_slot(int in_check);
// The node's static evaluation is in its slot again after a pass wrote its own there.
void audit_eval_slot_restored();
// The node's static evaluation, at before_move_loop.
void audit_node_eval(int eval);

#endif

}  // namespace zq
