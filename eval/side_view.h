// One colour's view of the position for the rules written once for both
// colours: C is +1 (White) or -1 (Black). Ranks are relative (the rank for
// White, 9 - rank for Black); "forward" is +10 for White and -10 for Black.
#pragma once

#include "core/colour_state.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/tables.h"

namespace zq {

template <int C> constexpr int forward() { return 10 * C; }
template <int C> inline int relative_rank(int sq) { return C == WHITE ? square_rank[sq] : 9 - square_rank[sq]; }
// Square of a file and a relative rank.
template <int C> constexpr int square_at(int file, int rel_rank) {
  return 10 * ((C == WHITE ? rel_rank : 9 - rel_rank) + 1) + file;
}
// The square seen from C: a1 for White is a8 for Black.
template <int C> inline int view(int white_sq) { return C == WHITE ? white_sq : flip_square[white_sq]; }

template <int C> inline int& npm(EvalScratch& ev) { return ev.of<C>().npm; }
template <int C> inline int& development(EvalScratch& ev) { return ev.of<C>().development; }
// Danger units counted against the king of C.
template <int C> inline int& king_danger(EvalScratch& ev) { return ev.of<C>().king_danger; }
// Pieces of C reaching the enemy king zone.
template <int C> inline int& attackers(EvalScratch& ev) { return ev.of<C>().attackers; }
template <int C> inline int& attack_mode(EvalScratch& ev) { return ev.of<C>().attack_mode; }
template <int C> inline int& queen_sq(EvalScratch& ev) { return ev.of<C>().queen_sq; }
template <int C> inline int& unstoppable_moves(EvalScratch& ev) { return ev.of<C>().unstoppable_moves; }
template <int C> inline int& knights(EvalScratch& ev) { return ev.of<C>().knights; }
template <int C> inline int& bishops(EvalScratch& ev) { return ev.of<C>().bishops; }
template <int C> inline int& rooks(EvalScratch& ev) { return ev.of<C>().rooks; }
template <int C> inline int& queens(EvalScratch& ev) { return ev.of<C>().queens; }
template <int C> inline int& bishop_colour(EvalScratch& ev) { return ev.of<C>().bishop_colour; }
template <int C> inline int& pawn_mg(EvalScratch& ev) { return ev.of<C>().pawn_mg; }
template <int C> inline const int* piece_list() { return C == WHITE ? white_piece_list : black_piece_list; }
template <int C> inline int piece_list_count() { return C == WHITE ? white_piece_list_count : black_piece_list_count; }
template <int C> inline int promotion_square(int sq) {
  return C == WHITE ? white_promotion_square[sq] : black_promotion_square[sq];
}

// Relative rank of C's rearmost pawn on the file, 8 when C has none there.
template <int C> inline int own_rear(int file) {
  return C == WHITE ? white_pawn_rear_rank[file] : 9 - black_pawn_rear_rank[file];
}
// Relative rank (seen from C) of the enemy pawn farthest back from the
// enemy's side on the file, 1 when the enemy has none there: an enemy pawn
// stands ahead of a C pawn of relative rank r exactly when this is above r.
template <int C> inline int enemy_rear(int file) {
  return C == WHITE ? black_pawn_rear_rank[file] : 9 - white_pawn_rear_rank[file];
}

// An enemy pawn stands on one of the two squares from which it captures onto sq.
template <int C> inline bool attacked_by_pawn(int sq) {
  return board[sq + 9 * C] == -C * PAWN || board[sq + 11 * C] == -C * PAWN;
}
// The squares the pawns of C capture onto (bits as in core/position.h): a
// piece loop tests its men against one set instead of reading two squares
// of the board for each.
template <int C> inline uint64_t pawn_attack_set() {
  constexpr uint64_t FILE_A = 0x0101010101010101ULL, FILE_H = FILE_A << 7;
  const uint64_t p = men_of<C>()[PAWN];
  return C == WHITE ? ((p & ~FILE_A) << 7) | ((p & ~FILE_H) << 9) : ((p & ~FILE_A) >> 9) | ((p & ~FILE_H) >> 7);
}

}  // namespace zq
