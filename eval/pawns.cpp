// build_piece_lists and the pawn-structure terms.
#include "eval/pawns.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_table.h"
#include "eval/side_view.h"
#include "eval/tables.h"
#include "eval/weights.h"

namespace zq {

__thread int white_piece_list[PIECE_LIST_SIZE];
__thread int black_piece_list[PIECE_LIST_SIZE];
__thread int white_piece_list_count;
__thread int black_piece_list_count;
__thread int white_piece_list_pieces;
__thread int black_piece_list_pieces;
__thread int white_pawn_rear_rank[10];
__thread int black_pawn_rear_rank[10];

namespace {

// Set-up refuses positions with more than 16 men a colour, so a longer list
// means the board has been corrupted.
inline void check_list_room(int count) {
#if defined(ZQ_CHECKS)
  if (count > PIECE_LIST_SIZE) {
    std::fprintf(stderr, "build_piece_lists: more than %d men of one colour\n", PIECE_LIST_SIZE);
    std::abort();
  }
#endif
  assert(count <= PIECE_LIST_SIZE);
  (void)count;
}

}  // namespace

namespace {

// The middle-game pawn terms of C's pawns (bits of board_squares), each
// pawn whose stop square decides its backward penalty scored as if that
// square were empty and added to stop_decides.
template <int C> int pawn_structure_mg(uint64_t pawns, uint64_t& stop_decides);

// The pawn sets the rear-rank arrays were last worked out for; no pawn set
// is full, so the first call always works them out.
__thread uint64_t rear_ranks_white = ~uint64_t{0}, rear_ranks_black = ~uint64_t{0};

// The rear-rank arrays of the two pawn sets, file by file. Most moves leave
// the pawns where they were, and the arrays then still hold.
void set_rear_ranks(uint64_t white, uint64_t black) {
  if (white == rear_ranks_white && black == rear_ranks_black) return;
  rear_ranks_white = white;
  rear_ranks_black = black;
  constexpr uint64_t FILE_A = 0x0101010101010101ULL;
  white_pawn_rear_rank[0] = white_pawn_rear_rank[9] = 8;
  black_pawn_rear_rank[0] = black_pawn_rear_rank[9] = 1;
  for (int f = 0; f < 8; f++) {
    const uint64_t w = white & FILE_A << f, b = black & FILE_A << f;
    white_pawn_rear_rank[f + 1] = w ? __builtin_ctzll(w) / 8 + 1 : 8;
    black_pawn_rear_rank[f + 1] = b ? (63 - __builtin_clzll(b)) / 8 + 1 : 1;
  }
}

// Fills the middle-game pawn sums of the structure into its slot (the
// rear-rank arrays are set).
void fill_pawn_entry(PawnEntry& e, uint64_t white, uint64_t black) {
  uint64_t stop_decides = 0;
  const int mg_white = pawn_structure_mg<WHITE>(white, stop_decides);
  const int mg_black = pawn_structure_mg<BLACK>(black, stop_decides);
  e.white = white;
  e.black = black;
  e.mg[colour_index(WHITE)] = mg_white;
  e.mg[colour_index(BLACK)] = mg_black;
  e.stop_decides = stop_decides;
}

}  // namespace

namespace {

// The men of one kind of set on the 64 squares, bit i for board_squares[i].
struct BoardSets {
  uint64_t white, black, white_pawns, black_pawns, white_queens, black_queens;
};

// Make and unmake keep the men sets, so the lists need no board scan.
BoardSets board_sets() {
  BoardSets b{men[0][0], men[1][0], men[0][PAWN], men[1][PAWN], men[0][QUEEN], men[1][QUEEN]};
#if defined(ZQ_CHECKS)
  // The checked build compares them with the board.
  for (int i = 0; i < 64; i++) {
    const int code = board[21 + 10 * (i / 8) + i % 8];
    const bool mismatch = ((b.white >> i & 1) != (code > 0)) || ((b.black >> i & 1) != (code < 0)) ||
                          ((b.white_pawns >> i & 1) != (code == PAWN)) ||
                          ((b.black_pawns >> i & 1) != (code == -PAWN)) ||
                          ((b.white_queens >> i & 1) != (code == QUEEN)) ||
                          ((b.black_queens >> i & 1) != (code == -QUEEN));
    if (mismatch) {
      std::fprintf(stderr, "build_piece_lists: the men sets disagree with the board on %s\n",
                   square_name(21 + 10 * (i / 8) + i % 8));
      std::abort();
    }
  }
#endif
  return b;
}

// Writes the squares of the set in a1..h8 order; returns their count.
int fill_list(int* list, uint64_t set) {
  int n = 0;
  for (; set; set &= set - 1) list[n++] = board_squares[__builtin_ctzll(set)];
  return n;
}

}  // namespace

void build_piece_lists(EvalScratch& ev, bool lists) {
  const BoardSets sets = board_sets();
  if (lists) {
    check_list_room(__builtin_popcountll(sets.white));
    check_list_room(__builtin_popcountll(sets.black));
    const int white_pieces_listed = fill_list(white_piece_list, sets.white & ~sets.white_pawns);
    const int black_pieces_listed = fill_list(black_piece_list, sets.black & ~sets.black_pawns);
    white_piece_list_pieces = white_pieces_listed;
    black_piece_list_pieces = black_pieces_listed;
    white_piece_list_count = white_pieces_listed + fill_list(white_piece_list + white_pieces_listed, sets.white_pawns);
    black_piece_list_count = black_pieces_listed + fill_list(black_piece_list + black_pieces_listed, sets.black_pawns);
  }
  // The last queen in a1..h8 order; the one already set when there is none.
  const int white_queen = sets.white_queens ? board_squares[63 - __builtin_clzll(sets.white_queens)] : ev.white.queen_sq;
  const int black_queen = sets.black_queens ? board_squares[63 - __builtin_clzll(sets.black_queens)] : ev.black.queen_sq;
  const uint64_t white_pawn_set = sets.white_pawns, black_pawn_set = sets.black_pawns;
  ev.white.queen_sq = white_queen;
  ev.black.queen_sq = black_queen;
  ev.white.pawn_set = white_pawn_set;
  ev.black.pawn_set = black_pawn_set;

  set_rear_ranks(white_pawn_set, black_pawn_set);
  // Without a table the structure is worked out into a slot of its own.
  PawnEntry* slot = pawn_table_slot(white_pawn_set, black_pawn_set);
  PawnEntry local;
  if (!slot || slot->white != white_pawn_set || slot->black != black_pawn_set) {
    if (slot) pawn_table_dirty = true;
    else slot = &local;
    fill_pawn_entry(*slot, white_pawn_set, black_pawn_set);
  }
  int mg_white = slot->mg[colour_index(WHITE)], mg_black = slot->mg[colour_index(BLACK)];
  // The pawns whose stop square decides: backward when a man stands there.
  for (uint64_t b = slot->stop_decides; b; b &= b - 1) {
    const int i = __builtin_ctzll(b), s = board_squares[i];
    if (white_pawn_set >> i & 1) {
      if (board[s + 10] != EMPTY) mg_white -= weights.backward_mg[square_file[s]];
    } else if (board[s - 10] != EMPTY) {
      mg_black -= weights.backward_mg[square_file[s]];
    }
  }
  ev.white.pawn_mg = mg_white;
  ev.black.pawn_mg = mg_black;
}

namespace {

// What both phases know about one pawn. stop_decides: the pawn is backward
// exactly when its stop square holds a man, and no pawn stands there; the
// only part of the flags that pieces other than pawns decide.
struct PawnFlags {
  bool open, isolated, phalanx, connected, passed, backward, candidate, stop_decides;
};

template <int C>
PawnFlags pawn_flags(int s) {
  const int own = C * PAWN, enemy = -C * PAWN, fwd = forward<C>();
  const int f = square_file[s], r = relative_rank<C>(s);
  PawnFlags fl{};

  fl.open = enemy_rear<C>(f) < r;
  if (fl.open)
    for (int t = s + fwd; relative_rank<C>(t) <= 7; t += fwd)
      if (board[t] == own) {
        fl.open = false;
        break;
      }
  fl.isolated = own_rear<C>(f - 1) == 8 && own_rear<C>(f + 1) == 8;
  fl.phalanx = board[s - 1] == own || board[s + 1] == own;
  const bool supported = board[s - 9 * C] == own || board[s - 11 * C] == own;
  fl.connected = fl.phalanx || supported;
  fl.passed = fl.open && enemy_rear<C>(f - 1) <= r && enemy_rear<C>(f + 1) <= r;

  if (!fl.connected && !fl.isolated && !fl.passed && own_rear<C>(f - 1) > r && own_rear<C>(f + 1) > r) {
    if (fl.open) {
      fl.backward = true;
    } else {
      const bool covered = board[s + 9 * C] == own || board[s + 11 * C] == own;
      const bool helped = (board[s + 19 * C] == own || board[s + 21 * C] == own) &&
                          board[s + 19 * C] != enemy && board[s + 21 * C] != enemy;
      const bool catches_up = board[s + fwd] == EMPTY && helped;
      fl.backward = !covered && !catches_up;
      fl.stop_decides = !covered && helped && board[s + fwd] != own && board[s + fwd] != enemy;
    }
  }

  if (fl.open && fl.connected && !fl.passed && r >= 3 && r <= 5) {
    fl.candidate = true;
    for (int t = s + fwd; relative_rank<C>(t) <= 5; t += fwd) {
      const int helpers = (board[t - 9 * C] == own) + (board[t - 11 * C] == own);
      const int stoppers = (board[t + 9 * C] == enemy) + (board[t + 11 * C] == enemy);
      if (helpers < stoppers) {
        fl.candidate = false;
        break;
      }
    }
  }
  return fl;
}

template <int C>
int pawn_score_mg(int s, const PawnFlags& fl) {
  const int f = square_file[s], r = relative_rank<C>(s);
  int score = pst_pawn[colour_index(C)][s];
  if (fl.backward) score -= weights.backward_mg[f] + (fl.open ? weights.open_weak_pawn : 0);
  if (own_rear<C>(f) < r) score -= weights.doubled_mg[f];
  if (fl.isolated) score -= weights.isolated_mg[f] + (fl.open ? weights.open_weak_pawn : 0);
  if (fl.connected) {
    score += weights.connected_mg[f];
    if (fl.passed) return score + weights.passed_mg[r] + weights.connected_passer_mg * r;
    if (fl.candidate) score += weights.candidate_mg[r];
  } else if (fl.passed) {
    score += weights.passed_mg[r];
  }
  return score;
}

template <int C>
int pawn_structure_mg(uint64_t pawns, uint64_t& stop_decides) {
  int sum = 0;
  for (uint64_t b = pawns; b; b &= b - 1) {
    const int i = __builtin_ctzll(b), s = board_squares[i];
    const PawnFlags fl = pawn_flags<C>(s);
    sum += pawn_score_mg<C>(s, fl);
    // Stored as if the stop square were empty.
    if (fl.stop_decides) {
      stop_decides |= uint64_t{1} << i;
      if (fl.backward) sum += weights.backward_mg[square_file[s]];
    }
  }
  return sum;
}

}  // namespace

template <int C>
int pawn_term_mg(int s) {
  return pawn_score_mg<C>(s, pawn_flags<C>(s));
}

template <int C>
int pawn_term_eg(EvalScratch& ev, int s) {
  const int fwd = forward<C>();
  const int f = square_file[s], r = relative_rank<C>(s);
  const PawnFlags fl = pawn_flags<C>(s);
  int score = 0;
  if (fl.backward) score -= weights.backward_eg[f] + (fl.open ? weights.open_weak_pawn : 0);
  if (own_rear<C>(f) < r) score -= weights.doubled_eg[f];
  if (fl.isolated) score -= weights.isolated_eg[f] + (fl.open ? weights.open_weak_pawn : 0);
  if (fl.connected) {
    score += weights.connected_eg[f];
    if (!fl.passed) return fl.candidate ? score + weights.candidate_eg[r] : score;
  } else if (!fl.passed) {
    return score;
  }

  score += weights.passed_eg[r];
  if (fl.connected) score += weights.connected_passer_eg * r;
  const int t = s + fwd;
  const int my_king = king_sq<C>(), their_king = king_sq<-C>();
  if (board[t] == EMPTY) {
    const bool helped = fl.phalanx || square_distance[my_king][t] == 1;
    score += weights.free_passer[helped] * r;
  }

  if (piece_count<-C>() == 0) {
    const int q = promotion_square<C>(s);
    int moves = side == C ? 8 - r : 9 - r;
    int first = t;
    if (r == 2 && board[t] == EMPTY && board[t + fwd] == EMPTY) {
      moves--;
      first = t + fwd;
    }
    for (int u = first;; u += fwd) {
      if (board[u] != EMPTY) moves++;
      if (u == q) break;
    }
    if (moves < square_distance[their_king][q] && moves < unstoppable_moves<C>(ev))
      unstoppable_moves<C>(ev) = moves;
  }
  return score + weights.king_proximity[square_distance[my_king][t]] - weights.king_proximity[square_distance[their_king][t]];
}

template int pawn_term_mg<WHITE>(int);
template int pawn_term_mg<BLACK>(int);
template int pawn_term_eg<WHITE>(EvalScratch&, int);
template int pawn_term_eg<BLACK>(EvalScratch&, int);

}  // namespace zq
