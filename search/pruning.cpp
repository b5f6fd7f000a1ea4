// The selective steps of the node. Every cut below trades exactness for
// speed on nodes where the window says the exact score cannot matter: they
// run only at non-PV nodes out of check (prune_ok) unless said otherwise.
#include "search/pruning.h"

#include "core/piece_code.h"
#include "core/position.h"
#include "core/search_steps.h"
#include "eval/net_score.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "moves/picker.h"
#include "moves/see.h"
#include "search/audit.h"
#include "search/search.h"
#include "search/think.h"
#include "search/tt.h"

namespace zq {

const int futility_margin[FUTILITY_DEPTHS] = {150, 150, 150, 150, 400, 400, 400, 500, 500, 600, 700};
const int futility_margin_few[FUTILITY_DEPTHS] = {150, 200, 200, 400, 400, 400, 400, 600, 600, 600, 700};
const int late_move_count[LATE_MOVE_DEPTHS] = {6, 6, 6, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50};

// Row: remaining depth in plies; column: number of the legal move at the node.
const int lmr_reduction[LMR_ROWS][LMR_COLUMNS] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // row 0
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // row 1
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // row 2
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // row 3
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,  // row 4
     2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // row 5
     2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // row 6
     2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,  // row 7
     3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3,  // row 8
     3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // row 9
     3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // row 10
     3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // row 11
     3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // row 12
     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4,  // row 13
     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4,  // row 14
     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4,  // row 15
     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,  // row 16
     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // row 17
     4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // row 18
     4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // row 19
     4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // row 20
     4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // row 21
     4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5,  // row 22
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5,  // row 23
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5,  // row 24
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,  // row 25
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5,  // row 26
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5,  // row 27
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5,  // row 28
     5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5,  // row 29
     5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5,  // row 30
     5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5,  // row 31
     5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
};

__thread int static_eval[STATIC_EVAL_LEAD + MAX_PLY];
__thread int line_eval[LINE_EVAL_LEAD + GAME_HISTORY_SIZE];

__thread uint64_t stat_razoring = 0;
__thread uint64_t stat_static_null = 0;
__thread uint64_t stat_futility = 0;
__thread uint64_t stat_lmr = 0;
__thread uint64_t stat_extensions = 0;
__thread uint64_t stat_check_ext = 0;
__thread uint64_t stat_null_tries = 0;
__thread uint64_t stat_null_cutoffs = 0;

namespace {

#ifdef ZQ_AUDIT
inline bool left_out(const NodeState& ns, int step) { return ns.audit_off == step; }
#else
inline bool left_out(const NodeState&, int) { return false; }
#endif

// ProbCut stays away from mate scores: beta within this bound, which no
// mate score of a line of MAX_PLY moves reaches, and the raised bound capped.
constexpr int PROBCUT_SCORE_LIMIT = MATE_SCORE - 2 * MAX_PLY;
constexpr int PROBCUT_BETA_CAP = INFINITE_SCORE + 16;

constexpr int DEEP_STATIC_NULL_PLIES = 8;  // the deeper static null move, to this depth
constexpr int NULL_VERIFY_PLIES = 12;      // the scaled null move verifies its cut-offs from this depth
constexpr int SEE_CAPTURE_PLIES = 6;       // exchange pruning of captures, to this depth
constexpr int HISTORY_PRUNING_PLIES = 3;   // history pruning, to this depth
constexpr int SHALLOW_REDUCTION_PLIES = 2; // shallow_reductions: late-move reductions from this depth
static_assert(PROBCUT_SCORE_LIMIT == 31871, "ProbCut window bound");

inline int rank_of(int sq) { return sq / 10 - 1; }

// Material of the side to move's knights, bishops, rooks and queens.
inline int non_pawn_material() {
  return side == WHITE ? white_material - material_value[PAWN] * white_pawns
                       : black_material - material_value[PAWN] * black_pawns;
}

template <int C>
int advanced_pawn(int to) {
  if (board[to] != C * PAWN) return 0;
  const int r = C == WHITE ? rank_of(to) : 9 - rank_of(to);
  if (r == 7) return 1;
  if (r != 6) return 0;
  const int enemy = -C * PAWN;
  return board[to + C * 10] != enemy && board[to + C * 9] != enemy && board[to + C * 11] != enemy;
}

// The null move: the side to move passes. ply stays, so the reduced search
// below shares this node's move-list segment, killers and table slots.
int null_move_search(int alpha, int beta, int reduced_depth) {
  make_null_move();
  if (reduced_depth > 1) tt_prefetch(hash_key);
  const int v = search(-beta, -alpha, reduced_depth, 0, 0);
  unmake_null_move();
  return v;
}

// Whether eval rose since the same side's last position on the line: two
// plies up, or four when that one was in check; with neither known it is
// taken as rising, as after a check the position has usually settled.
inline int improving_on_line(int eval) {
  const int two = line_eval[LINE_EVAL_LEAD + game_ply - 2];
  if (two != EVAL_UNKNOWN) return eval > two;
  const int four = line_eval[LINE_EVAL_LEAD + game_ply - 4];
  return four == EVAL_UNKNOWN || eval > four;
}

}  // namespace

void note_line_eval(int in_check) {
  line_eval[LINE_EVAL_LEAD + game_ply] = in_check ? EVAL_UNKNOWN : static_score(-INFINITE_SCORE, INFINITE_SCORE);
#ifdef ZQ_AUDIT
  audit_line_slot(in_check);
#endif
}

void note_root_eval() {
  if (!search_steps.improving_on_line) return;
  note_line_eval(to_move_in_check());
  line_eval[LINE_EVAL_LEAD + game_ply - 1] = line_eval[LINE_EVAL_LEAD + game_ply - 2] = EVAL_UNKNOWN;
}

int advanced_pawn_move(int to) { return board[to] > 0 ? advanced_pawn<WHITE>(to) : advanced_pawn<BLACK>(to); }

void clear_search_counters() {
  stat_razoring = stat_static_null = stat_futility = stat_lmr = 0;
  stat_extensions = stat_check_ext = stat_null_tries = stat_null_cutoffs = 0;
}

namespace {

// 2. Razoring: so far below beta that only a capture sequence could help;
// if quiescence confirms it cannot reach a lowered bound, a shallow quiet
// move will not either. Off without a hash move, which could be the saver,
// and off when a side lacks pieces, where quiet moves (pawn runs) matter.
int razor(const NodeState& ns, int eval, int beta, int depth, int* score) {
  if (depth <= 5 && hash_move.from == 0 && ns.prune_ok && ns.both_have_pieces && !left_out(ns, AUDIT_RAZOR)) {
    const int t = beta - (32 * depth + 500);
    if (eval < t) {
      const int v = quiesce(t - 1, t, 0);
      if (stop_search) {
        *score = 0;
        return 1;
      }
      if (v < t) {
        stat_razoring++;
#ifdef ZQ_AUDIT
        audit_node_cut(AUDIT_RAZOR, beta - 1, beta, depth, 1, false);
#endif
        *score = v;
        return 1;
      }
    }
  }
  return 0;
}

// 3. Static null move: far enough above beta that no reply in the little
// depth left is expected to bring it back; off in endings without pieces,
// where zugzwang makes standing still worth more than any move.
// The margin a node's evaluation must lead beta by, INFINITE_SCORE where
// the step does not act. Classic's, 150 a ply, trusts the hand-made value
// to three plies, since that value is often material alone (the lazy
// exit) and far below what quiescence finds. The strong style's net has
// no lazy exit and scores the whole position, so its lead is trusted to
// eight plies at 90 a ply, and 70 when the evaluation rose since our last
// move: a side whose position is getting better rarely gives the lead back
// within the plies left.
int static_null_margin(const NodeState& ns, int depth) {
  if (!search_steps.deep_static_null) return depth <= 6 ? 150 * (depth / ONE_PLY) : INFINITE_SCORE;
  if (depth > DEEP_STATIC_NULL_PLIES * ONE_PLY) return INFINITE_SCORE;
  return (ns.improving ? 70 : 90) * (depth / ONE_PLY);
}

int static_null_move(const NodeState& ns, int eval, int beta, int depth, int allow_null, int* score) {
  if (ns.both_have_pieces && allow_null && ns.prune_ok && eval <= 9999 &&
      eval - static_null_margin(ns, depth) >= beta && !left_out(ns, AUDIT_STATIC_NULL)) {
    stat_static_null++;
#ifdef ZQ_AUDIT
    audit_node_cut(AUDIT_STATIC_NULL, beta - 1, beta, depth, allow_null, true);
#endif
    *score = eval;
    return 1;
  }
  return 0;
}

// 4. Null move: if passing still reaches beta on a reduced search, a real
// move almost surely does too. Needs a rook's worth of pieces to make
// zugzwang unlikely, and deep cut-offs are verified without the pass.
int null_move(NodeState& ns, int eval, int alpha, int beta, int depth, int allow_null, int* score) {
  if (allow_null && ns.null_ok && depth >= 4 && ns.prune_ok && non_pawn_material() > material_value[BISHOP] && eval >= beta &&
      game_ply < GAME_HISTORY_SIZE - 2 && !left_out(ns, AUDIT_NULL_MOVE)) {
    stat_null_tries++;
    int R;
    if (search_steps.scaled_null_move) {
      // The deeper the node and the further eval stands above beta, the
      // less a reply needs to see to prove the pass still holds: a threat
      // that the pass lets through shows within a few plies, and a wide
      // lead leaves room for what a shallower search misses.
      const int lead = (eval - beta) / 200;
      R = 3 + depth / ONE_PLY / 3 + (lead < 3 ? lead : 3);
    } else if (white_pieces <= 2 || black_pieces <= 2) {
      R = depth / 12 + 3;
    } else {
      R = depth <= 10 ? 3 : (depth >> 3) + 3;
      if (eval - 99 > beta) R++;
    }
    const int v = null_move_search(alpha, beta, depth - R * ONE_PLY);
    // The pass searched at this ply and left its own evaluation in the
    // slot; the node's reductions read the slot two plies down as this node's.
    if (search_steps.node_reductions) static_eval[STATIC_EVAL_LEAD + ply] = eval;
#ifdef ZQ_AUDIT
    if (search_steps.node_reductions) audit_eval_slot_restored();
#endif
    if (stop_search) {
      *score = 0;
      return 1;
    }
    const int null_score = -v;
    if (null_score >= beta) {
      stat_null_cutoffs++;
      // A mate found after a pass proves nothing about the real moves.
      const int result = v <= -MATE_BOUND ? beta : null_score;
      // A pass that cuts is trusted outright near the leaves; far from
      // them, where a zugzwang missed would cost the most, a search without
      // the pass, as shallow, confirms it. With the larger reductions the
      // strong style's confirmation starts at twelve plies, not six: it
      // costs as much as the null move saves.
      if (depth <= (search_steps.scaled_null_move ? NULL_VERIFY_PLIES * ONE_PLY - 1 : 11)) {
#ifdef ZQ_AUDIT
        audit_node_cut(AUDIT_NULL_MOVE, alpha, beta, depth, allow_null, true);
#endif
        *score = result;
        return 1;
      }
      const int w = search(alpha, beta, depth - R * ONE_PLY, 0, 0);
      if (stop_search) {
        *score = 0;
        return 1;
      }
      if (w >= beta) {
#ifdef ZQ_AUDIT
        audit_node_cut(AUDIT_NULL_MOVE, alpha, beta, depth, allow_null, true);
#endif
        *score = result;
        return 1;
      }
    } else {
      ns.null_failed = 1;
      if (v > MATE_BOUND) ns.mate_threat = 1;
    }
  }
  return 0;
}

// 5. ProbCut: a capture or good move that beats beta by a wide margin on a
// search four plies shallower is taken as proof the full search would
// beat beta too. Non-PV only, and not near mate scores, whose margins mean
// nothing; not in the singular test's search, which could cut by the very
// move it leaves out.
int probcut(const NodeState& ns, bool rising, int beta, int depth, int* score) {
  if (!ns.pv_node && depth >= 10 && beta >= -PROBCUT_SCORE_LIMIT && beta <= PROBCUT_SCORE_LIMIT && !ns.excluded &&
      !left_out(ns, AUDIT_PROBCUT)) {
    int r = rising ? beta + 250 : beta + 300;
    if (r > PROBCUT_BETA_CAP) r = PROBCUT_BETA_CAP;
    hash_move = ns.node_hash;
    generate_moves_in_check_known(0);
    int tried = 0;
    for (;;) {
      const int index = pick_move();
      if (index < 0 || tried >= 3) break;
      make_move(index);
      if (!move_was_legal()) {
        unmake_move();
        continue;
      }
      tried++;
      const int q = -quiesce(-r, -r + 1, 0);
      if (stop_search) {
        unmake_move();
        *score = 0;
        return 1;
      }
      if (q < r) {
        unmake_move();
        continue;
      }
      const int gives_check = to_move_in_check();
      const int w = -search(-r, -r + 1, depth - 4 * ONE_PLY, 0, gives_check);
      unmake_move();
      if (stop_search) {
        *score = 0;
        return 1;
      }
      if (w >= r) {
#ifdef ZQ_AUDIT
        audit_node_cut(AUDIT_PROBCUT, beta - 1, beta, depth, 0, true);
#endif
        *score = w;
        return 1;
      }
    }
  }
  return 0;
}

// 6. Internal iterative deepening: a deep node without a hash move gets
// one from a shallower search, so that its first move is likely the best.
// The internal iterative reduction has shortened such a node instead.
int internal_deepening(NodeState& ns, int alpha, int beta, int depth, int* score) {
  if (!search_steps.reduce_unknown && depth > 15 && ns.node_hash.from == 0 && ns.node_hash.to == 0) {
    search(alpha, beta, depth - 6 * ONE_PLY, 0, 0);
    if (stop_search) {
      *score = 0;
      return 1;
    }
    ns.node_hash = tt_move();
  }
  return 0;
}

// 7. Futility: at a shallow non-PV node whose evaluation plus a margin
// stays below alpha, quiet late moves cannot raise alpha. Off under a mate
// threat, where a quiet defence may be the only move.
void set_futility(NodeState& ns, int eval, int alpha, int depth) {
  if (!ns.pv_node && depth <= 10 && !ns.mate_threat) {
    const int margin =
        white_pieces + black_pieces <= 4 ? futility_margin_few[depth - 2] : futility_margin[depth - 2];
    ns.futility_value = eval + margin;
    ns.futility = alpha > ns.futility_value;
  }
}

}  // namespace

int before_move_loop(NodeState& ns, int alpha, int beta, int depth, int allow_null, int* score) {
  // 1. Static evaluation, kept for the node two plies deeper.
  const int eval = static_score(alpha, beta);
  ns.eval = eval;
  static_eval[STATIC_EVAL_LEAD + ply] = eval;
  const int eval_two_back = static_eval[ply];
  if (search_steps.improving_on_line) {
    line_eval[LINE_EVAL_LEAD + game_ply] = eval;
    ns.improving = improving_on_line(eval);
  } else {
    ns.improving = eval > eval_two_back;
  }
  // ProbCut's margin asks the same question.
  const bool rising = search_steps.improving_on_line ? ns.improving != 0 : eval >= eval_two_back;
#ifdef ZQ_AUDIT
  audit_node_eval(eval);
  if (ns.prune_ok && ns.both_have_pieces && allow_null && eval <= 9999 && depth >= 4 * ONE_PLY && depth <= 7 * ONE_PLY) {
    const int plies = depth / ONE_PLY;
    if (eval - 120 * plies >= beta) audit_node_cut(AUDIT_RFP_DEEP, alpha, beta, depth, allow_null, true);
    if (eval - (ns.improving ? 90 : 120) * plies >= beta)
      audit_node_cut(AUDIT_RFP_IMPROVING, alpha, beta, depth, allow_null, true);
  }
#endif
  // 2. to 6.: the steps that may decide the node, in this order.
  if (razor(ns, eval, beta, depth, score) || static_null_move(ns, eval, beta, depth, allow_null, score) ||
      null_move(ns, eval, alpha, beta, depth, allow_null, score) ||
      probcut(ns, rising, beta, depth, score) || internal_deepening(ns, alpha, beta, depth, score))
    return 1;
  // 7. The futility bound of the move loop.
  set_futility(ns, eval, alpha, depth);
  return 0;
}

int extend_or_prune(const NodeState& ns, int index, int depth, int in_check, int gives_check, int moves_counted,
                    int* best) {
#ifdef ZQ_AUDIT
  audit_move_step = -1;
  audit_move_shadows = 0;
#endif
  const Move& m = move_list[index];
  const int moved = board[m.to];
  const int moved_kind = kind_of(moved);

  // 1. Check extension: a check is searched a ply deeper unless it is a
  // plain piece check that loses material by exchange, which is then no
  // forcing threat at all.
  if (gives_check) {
    int extend = 1;
    const bool cheap_capture = m.captured == 0 || piece_value[m.captured] < piece_value[moved_kind];
    bool plain_piece = moved_kind != PAWN;
    if (moved_kind == PAWN) {
      if (moved > 0)
        plain_piece = board[m.to + 9] == -KING || board[m.to + 11] == -KING;
      else
        plain_piece = board[m.to - 9] == KING || board[m.to - 11] == KING;
    }
    // A Chess960 castling is coded as the king taking its own rook: no
    // exchange to weigh.
    if (moved_kind != KING && cheap_capture && plain_piece && !m.castling) {
      unmake_move();
      const int value = see(m.from, m.to);
      make_move(index);
      extend = value >= 0;
    }
    if (extend) {
      stat_check_ext++;
      stat_extensions++;
      return depth;
    }
    return depth - ONE_PLY;  // a check is never pruned
  }

  // 2. Other extensions, on the PV or in the shallower part of the tree:
  // castling, a pawn on its seventh rank, and the capture that leaves a
  // pure pawn ending, each of which changes the game's character.
  if (depth <= 18 || ns.pv_node) {
    const int r = rank_of(m.to);
    const bool seventh = moved_kind == PAWN && (moved > 0 ? r == 7 : r == 2);
    const bool into_pawn_ending = m.captured > PAWN && white_pieces == 0 && black_pieces == 0;
    if (m.castling || seventh || into_pawn_ending) {
      stat_extensions++;
      return depth;
    }
  }

  const int new_depth = depth - ONE_PLY;
  // Exchange pruning of captures: a capture of a cheaper, defended man
  // that loses more than a pawn for each ply left is not played back in
  // the little depth there is, short of a mate threat or a mate against us.
  // Never the hash move, nor the first move; captures of an equal or
  // dearer man are never losing, so only these few pay for the exchange.
  if (search_steps.see_capture_pruning && m.captured != 0 && m.promotion == 0 && !in_check && !ns.mate_threat &&
      !ns.pv_node && moves_counted > 1 && depth <= SEE_CAPTURE_PLIES * ONE_PLY && *best >= ply - MATE_SCORE &&
      piece_value[m.captured] < piece_value[moved_kind] && move_pair(m.from, m.to) != move_pair(ns.node_hash)) {
    unmake_move();
    const int value = see(m.from, m.to);
    make_move(index);
    if (value < -100 * (depth / ONE_PLY)) return MOVE_PRUNED;
  }
#ifdef ZQ_AUDIT
  audit_move_depth = new_depth;
  // The shadow exchange pruning of captures, which the search never does.
  if (!in_check && !ns.mate_threat && !ns.pv_node && moves_counted > 1 && m.captured != 0 && m.promotion == 0 &&
      depth <= 6 * ONE_PLY && *best >= ply - MATE_SCORE) {
    unmake_move();
    const int value = see(m.from, m.to);
    make_move(index);
    if (value < -100 * (depth / ONE_PLY)) audit_move_shadows |= 1u << AUDIT_SEE_CAPTURE;
  }
#endif
  // 3. Pruning of late quiet moves. Never the first move, the hash move,
  // killers or captures (they score above any history value), nor when a
  // mate is already known against us, nor under a mate threat.
  if (in_check || ns.mate_threat) return new_depth;
  // history_max is the main history's alone: with continuation histories
  // the score holds two more entries, and this mark and the move count's
  // below are still to be set on the whole score.
  if (moves_counted <= 1 || current_move_score >= history_max || *best < ply - MATE_SCORE) return new_depth;
  if (m.castling || m.promotion || advanced_pawn_move(m.to)) return new_depth;
  if (depth > 14 || ns.pv_node) return new_depth;

  // Futility: the node's evaluation plus the margin does not reach alpha.
  if (ns.futility) {
    stat_futility++;
#ifdef ZQ_AUDIT
    audit_move_step = AUDIT_FUTILITY;
#endif
    if (*best < ns.futility_value) *best = ns.futility_value;
    return MOVE_PRUNED;
  }
  // Late-move pruning: with the moves well ordered, the quiet moves past
  // a count that grows with the square of the depth left rarely beat the
  // earlier ones, and twice as few are tried when the position is not
  // getting better, where a cut-off is less likely to be found late.
  if (search_steps.late_move_pruning && m.captured == 0) {
    const int plies = depth / ONE_PLY;
    if (moves_counted > (3 + plies * plies) / (2 - (ns.improving ? 1 : 0))) {
#ifdef ZQ_AUDIT
      audit_move_step = AUDIT_MOVE_COUNT;
#endif
      return MOVE_PRUNED;
    }
  }
  // History: near the leaves, a quiet move that almost never refuted
  // anything in this search will not now, with a ply or two to show it.
  if (search_steps.history_pruning && m.captured == 0 && depth <= HISTORY_PRUNING_PLIES * ONE_PLY &&
      current_move_score < history_max / 32)
    return MOVE_PRUNED;
  // Move count: late in a long list of quiet moves with a poor history,
  // unless a failed null move says the position holds threats.
  if (moves_counted > late_move_count[depth < LATE_MOVE_DEPTHS ? depth : LATE_MOVE_DEPTHS - 1] &&
      !ns.null_failed && current_move_score < history_max / 10) {
#ifdef ZQ_AUDIT
    audit_move_step = AUDIT_MOVE_COUNT;
#endif
    return MOVE_PRUNED;
  }
  // Exchange: a quiet move that puts the man en prise near the leaves.
  if (new_depth <= 10 && moved_kind != KING && m.captured == 0) {
    if (see_of_made_move(m.from, m.to) < 0) {
#ifdef ZQ_AUDIT
      audit_move_step = AUDIT_SEE_QUIET;
#endif
      return MOVE_PRUNED;
    }
  }
#ifdef ZQ_AUDIT
  // The shadow pruning of quiet moves by count and by history.
  if (m.captured == 0) {
    const int plies = depth / ONE_PLY;
    if (moves_counted > (3 + plies * plies) / (2 - (ns.improving ? 1 : 0)))
      audit_move_shadows |= 1u << AUDIT_LMP_FORMULA;
    if (depth <= 3 * ONE_PLY && current_move_score < history_max / 32) audit_move_shadows |= 1u << AUDIT_HISTORY;
  }
#endif
  return new_depth;
}

int reduced_search(const NodeState& ns, int index, int depth, int new_depth, int gives_check, int moves_counted,
                   int alpha, int* v) {
  const Move& m = move_list[index];
  const bool bare_king = (white_pieces == 0 && white_pawns == 0) || (black_pieces == 0 && black_pawns == 0);
  const bool pawn_ending = white_pieces == 0 && black_pieces == 0;
  // Late quiet moves of a well-ordered list are rarely best: search them
  // shallower first and in full only if they surprise. Not in the endings
  // where a single quiet move often decides.
  // With shallow_reductions they are reduced from two plies on, and a
  // reduced search may be quiescence alone: there the reply's quiet moves
  // are what the reduction gives up, and at a node of one ply futility and
  // the move count prune nearly all of those anyway (about six in seven on
  // the Bratko-Kopec positions); a quiet move that surprises quiescence is
  // still searched in full.
  const int lowest = search_steps.shallow_reductions ? SHALLOW_REDUCTION_PLIES * ONE_PLY : 6;
  if (gives_check || m.captured != 0 || depth < lowest || moves_counted < 3 || bare_king || pawn_ending ||
      advanced_pawn_move(m.to))
    return 0;
  stat_lmr++;
  const int row = depth / ONE_PLY < LMR_ROWS ? depth / ONE_PLY : LMR_ROWS - 1;
  const int column = moves_counted < LMR_COLUMNS ? moves_counted : LMR_COLUMNS - 1;
  int r = lmr_reduction[row][column];
  if (search_steps.node_reductions || search_steps.history_reductions) {
    // A node whose evaluation fell since two plies up is likely to fail low
    // anyway; the PV, the killers and moves with a strong history are where
    // the best move hides when the first one fails.
    if (search_steps.node_reductions && !ns.pv_node && !ns.improving) r++;
    if (search_steps.node_reductions && ns.pv_node && r > 1) r--;
    // With history in the reductions the killers and the counter move are
    // a ply less, and a quiet move a ply less for every HISTORY_PER_PLY of
    // its score (history and continuations), a ply more for every
    // HISTORY_PER_PLY below zero.
    if (search_steps.history_reductions)
      r -= current_move_score >= SCORE_COUNTER ? 1 : current_move_score / HISTORY_PER_PLY;
    else if (current_move_score >= SCORE_KILLER3 || current_move_score > history_max / 2)
      r--;  // history_max is the main history's alone, the score may hold continuations: to be set anew
    if (r < 0) r = 0;
    const int least = search_steps.shallow_reductions ? 0 : ONE_PLY;  // depth the reduced search keeps
    if (new_depth - r * ONE_PLY < least) r = (new_depth - least) / ONE_PLY;
  }
  *v = -search(-alpha - 1, -alpha, new_depth - r * ONE_PLY, 1, 0);
#ifdef ZQ_AUDIT
  if (*v <= alpha && !stop_search) {
    audit_note_cut_move(ply - 1, m.from, m.to);
    audit_reduced(alpha, new_depth);
  }
#endif
  return *v <= alpha || stop_search;
}

}  // namespace zq
