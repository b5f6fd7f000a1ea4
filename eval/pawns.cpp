// build_piece_lists and the pawn-structure terms.
#include "eval/pawns.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/side_view.h"
#include "eval/tables.h"

namespace zq {

__thread int white_piece_list[PIECE_LIST_SIZE];
__thread int black_piece_list[PIECE_LIST_SIZE];
__thread int white_piece_list_count;
__thread int black_piece_list_count;
__thread int white_pawn_rear_rank[10];
__thread int black_pawn_rear_rank[10];

namespace {

// Set-up refuses positions with more than 16 men a colour, so a full list
// means the board has been corrupted.
inline void check_list_room(int count) {
#if defined(ZQ_CHECKS)
  if (count >= PIECE_LIST_SIZE) {
    std::printf("build_piece_lists: more than %d men of one colour\n", PIECE_LIST_SIZE);
    std::fflush(stdout);
    std::abort();
  }
#endif
  assert(count < PIECE_LIST_SIZE);
  (void)count;
}

}  // namespace

void build_piece_lists(EvalScratch& ev) {
  for (int f = 0; f < 10; f++) {
    white_pawn_rear_rank[f] = 8;
    black_pawn_rear_rank[f] = 1;
  }
  int nw = 0, nb = 0;
  int white_queen = ev.white.queen_sq, black_queen = ev.black.queen_sq;
  for (int i = 0; i < 64; i++) {
    const int sq = board_squares[i];
    const int code = board[sq];
    if (code == EMPTY) continue;
    if (code > 0) {
      check_list_room(nw);
      white_piece_list[nw++] = sq;
      if (code == PAWN) {
        if (square_rank[sq] < white_pawn_rear_rank[square_file[sq]])
          white_pawn_rear_rank[square_file[sq]] = square_rank[sq];
      } else if (code == QUEEN) {
        white_queen = sq;
      }
    } else {
      check_list_room(nb);
      black_piece_list[nb++] = sq;
      if (code == -PAWN) {
        if (square_rank[sq] > black_pawn_rear_rank[square_file[sq]])
          black_pawn_rear_rank[square_file[sq]] = square_rank[sq];
      } else if (code == -QUEEN) {
        black_queen = sq;
      }
    }
  }
  white_piece_list_count = nw;
  black_piece_list_count = nb;
  ev.white.queen_sq = white_queen;
  ev.black.queen_sq = black_queen;
}

namespace {

// What both phases know about one pawn.
struct PawnFlags {
  bool open, isolated, phalanx, connected, passed, backward, candidate;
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
      const bool catches_up = board[s + fwd] == EMPTY &&
                              (board[s + 19 * C] == own || board[s + 21 * C] == own) &&
                              board[s + 19 * C] != enemy && board[s + 21 * C] != enemy;
      fl.backward = !covered && !catches_up;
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

}  // namespace

template <int C>
int pawn_term_mg(int s) {
  const int f = square_file[s], r = relative_rank<C>(s);
  const PawnFlags fl = pawn_flags<C>(s);
  int score = pst_pawn[colour_index(C)][s];
  if (fl.backward) score -= backward_mg[f] + (fl.open ? 8 : 0);
  if (own_rear<C>(f) < r) score -= doubled_mg[f];
  if (fl.isolated) score -= isolated_mg[f] + (fl.open ? 8 : 0);
  if (fl.connected) {
    score += connected_mg[f];
    if (fl.passed) return score + passed_bonus[r] + 4 * r;
    if (fl.candidate) score += candidate_mg[r];
  } else if (fl.passed) {
    score += passed_bonus[r];
  }
  return score;
}

template <int C>
int pawn_term_eg(EvalScratch& ev, int s) {
  const int fwd = forward<C>();
  const int f = square_file[s], r = relative_rank<C>(s);
  const PawnFlags fl = pawn_flags<C>(s);
  int score = 0;
  if (fl.backward) score -= doubled_mg[f] + (fl.open ? 8 : 0);
  if (own_rear<C>(f) < r) score -= doubled_eg[f];
  if (fl.isolated) score -= isolated_eg[f] + (fl.open ? 8 : 0);
  if (fl.connected) {
    score += connected_eg[f];
    if (!fl.passed) return fl.candidate ? score + candidate_eg[r] : score;
  } else if (!fl.passed) {
    return score;
  }

  score += 2 * passed_bonus[r];
  if (fl.connected) score += 8 * r;
  const int t = s + fwd;
  const int my_king = king_sq<C>(), their_king = king_sq<-C>();
  if (board[t] == EMPTY) {
    const bool helped = fl.phalanx || square_distance[my_king][t] == 1;
    score += (helped ? 6 : 3) * r;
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
  return score + king_proximity[square_distance[my_king][t]] - king_proximity[square_distance[their_king][t]];
}

template int pawn_term_mg<WHITE>(int);
template int pawn_term_mg<BLACK>(int);
template int pawn_term_eg<WHITE>(EvalScratch&, int);
template int pawn_term_eg<BLACK>(EvalScratch&, int);

}  // namespace zq
