// The selective steps of the alpha-beta node: what lets search skip, shorten
// or lengthen parts of the tree, and the counters that show how often each
// one acted.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/score.h"
#include "search/memory.h"

namespace zq {

constexpr int FUTILITY_DEPTHS = 11;  // depths 2..12; 11 and 12 are never read
constexpr int LATE_MOVE_DEPTHS = 15;  // depths 0..14
constexpr int LMR_ROWS = 32;          // depth in plies, at most 31
constexpr int LMR_COLUMNS = 64;       // legal move number at the node, at most 63
constexpr int STATIC_EVAL_LEAD = 2;   // unwritten slots before ply 0 of static_eval
constexpr int HISTORY_PER_PLY = 8000;  // history_reductions: quiet score (history and continuations) a ply of reduction is worth
constexpr int LINE_EVAL_LEAD = 4;     // slots before game ply 0 of line_eval
constexpr int EVAL_UNKNOWN = -INFINITE_SCORE - 1;  // line_eval of a position in check or before the root

extern const int futility_margin[FUTILITY_DEPTHS];      // [depth - 2]: margin with more than 4 pieces on the board
extern const int futility_margin_few[FUTILITY_DEPTHS];  // [depth - 2]: margin with 4 pieces or fewer
extern const int late_move_count[LATE_MOVE_DEPTHS];     // [depth]: legal moves searched before move-count pruning
extern const int lmr_reduction[LMR_ROWS][LMR_COLUMNS];  // [depth in plies][move number]: reduction in plies
extern __thread int static_eval[STATIC_EVAL_LEAD + MAX_PLY];     // [ply + 2]: static evaluation of the node at that ply; slots 0, 1 stay 0
// [game_ply + LINE_EVAL_LEAD]: static evaluation of the line's position at
// that game ply, a pass being a ply too, or EVAL_UNKNOWN (improving_on_line).
extern __thread int line_eval[LINE_EVAL_LEAD + GAME_HISTORY_SIZE];

extern __thread uint64_t stat_razoring;      // "Razoring": razoring returns
extern __thread uint64_t stat_static_null;   // "Nul_estatic": static null-move returns
extern __thread uint64_t stat_futility;      // "Futility": futility-pruned moves
extern __thread uint64_t stat_lmr;           // "LMR": reduced searches
extern __thread uint64_t stat_extensions;    // "Extensores": every extension
extern __thread uint64_t stat_check_ext;     // "Ex_jaque": check extensions of search
extern __thread uint64_t stat_null_tries;    // "Nulos_prob": null-move searches
extern __thread uint64_t stat_null_cutoffs;  // "Nulos_exito": null-move searches that reached beta

// What the steps before the move loop leave for the loop of one node.
struct NodeState {
  int pv_node;            // the window is wider than one
  int prune_ok;           // non-PV, not in check, window within +-9999
  int both_have_pieces;   // both sides had non-pawn pieces at node entry
  int eval;               // static evaluation (not in check only)
  unsigned char null_ok;  // the table did not rule a null move out
  int null_failed;        // a null-move search here failed low
  int mate_threat;        // ... and the opponent mated in it
  int futility;           // quiet late moves may be pruned by futility
  int futility_value;     // eval plus the margin
  ShortMove node_hash;    // the node's hash move, restored before generation
  int improving;          // the evaluation rose since two plies up (always 1 in check)
  uint64_t excluded;      // move_pair of the move the singular test's search skips, 0 for none
#ifdef ZQ_AUDIT
  int audit_off;          // the audit's step this node leaves out (search/audit.h), -1 for none
#endif
};

// Steps before the move loop of a node not in check. Returns 1 when the node
// is decided, with its score in *score.
int before_move_loop(NodeState& ns, int alpha, int beta, int depth, int allow_null, int* score);

constexpr int MOVE_PRUNED = -1000;  // result of extend_or_prune for a move to skip
// For the legal move at move_list[index], made: the new depth of its search,
// or MOVE_PRUNED (the move is still made; the caller takes it back). May
// raise *best to the futility value.
int extend_or_prune(const NodeState& ns, int index, int depth, int in_check, int gives_check, int moves_counted,
                    int* best);
// Late-move reduction of a later legal move: 1 when it was searched reduced
// and failed low, the move then being finished with *v.
int reduced_search(const NodeState& ns, int index, int depth, int new_depth, int gives_check, int moves_counted,
                   int alpha, int* v);

// 1 when the pawn now on to is an advanced pawn: on its seventh rank, or on
// its sixth with no enemy pawn in front of it or beside that square.
int advanced_pawn_move(int to);
// With improving_on_line, the position's line_eval slot: its full-window
// evaluation, EVAL_UNKNOWN when in check. note_root_eval also marks the
// slots before the root unknown: what came before it is not the line's.
void note_line_eval(int in_check);
void note_root_eval();
// Zeroes the counters above (start of every think).
void clear_search_counters();

}  // namespace zq
