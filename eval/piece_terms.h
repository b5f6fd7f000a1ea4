// Piece rules shared by the middle-game and the end-game loops, written once
// for both colours (C = +1 White, -1 Black, squares named from White's side
// and read through view<C>).
#pragma once

#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/king_safety.h"
#include "eval/side_view.h"
#include "eval/slider_rays.h"
#include "eval/tables.h"
#include "eval/weights.h"

namespace zq {

// Development term of C (middlegame start); sets development<C>.
template <int C> int development_term(EvalScratch& ev);

// The middle-game loop over C's piece list: C's share of the sum.
template <int C> int middlegame_pieces(EvalScratch& ev);
// The end-game loop over C's piece list.
template <int C> int endgame_pieces(EvalScratch& ev);

// C's pawns on the sixteen squares c3..f6 of its bishop's colour.
template <int C>
inline int bad_bishop_count(EvalScratch& ev) {
  constexpr uint64_t C3_TO_F6 = 0x00003C3C3C3C0000ULL;  // files c..f of ranks 3..6, bit i for board_squares[i]
  constexpr uint64_t DARK = 0xAA55AA55AA55AA55ULL;      // a1, c1, .., b2, ..
  const uint64_t colour = bishop_colour<C>(ev) ? DARK : ~DARK;
  return square_count(ev.of<C>().pawn_set & C3_TO_F6 & colour);
}

// Penalty of a bishop of C shut in by an enemy pawn, 0 when it is free.
template <int C>
inline int trapped_bishop_penalty(int s) {
  // The six squares where a bishop can be shut in, seen from C: one bit test
  // clears nearly every bishop.
  constexpr uint64_t WHITE_TRAPS = uint64_t{1} << square_bits.bit[A6] | uint64_t{1} << square_bits.bit[H6] |
                                   uint64_t{1} << square_bits.bit[A7] | uint64_t{1} << square_bits.bit[B8] |
                                   uint64_t{1} << square_bits.bit[H7] | uint64_t{1} << square_bits.bit[G8];
  constexpr uint64_t TRAPS = C == WHITE ? WHITE_TRAPS : __builtin_bswap64(WHITE_TRAPS);
  if (!(TRAPS & square_set(s))) return 0;
  auto enemy_on = [](int white_sq) { return board[view<C>(white_sq)] == -C * PAWN; };
  const int w = view<C>(s);  // the bishop's square seen from White's side
  if ((w == A6 && enemy_on(B5)) || (w == H6 && enemy_on(G5))) return -weights.trapped_bishop[0];
  if ((w == A7 && enemy_on(B6)) || (w == B8 && enemy_on(C7)) || (w == H7 && enemy_on(G6)) ||
      (w == G8 && enemy_on(F7)))
    return -weights.trapped_bishop[1];
  return 0;
}

// A rook of C on its seventh rank facing the king on the eighth or an enemy
// pawn on the files a to g of that rank (h is not looked at).
template <int C>
inline bool rook_seventh(int s) {
  if (relative_rank<C>(s) != 7) return false;
  if (relative_rank<C>(king_sq<-C>()) == 8) return true;
  for (int f = 1; f <= 7; f++)
    if (board[square_at<C>(f, 7)] == -C * PAWN) return true;
  return false;
}

// File bonus of a rook of C on a file without own pawns.
template <int C>
inline int rook_file_bonus(EvalScratch& ev, int s) {
  const int f = square_file[s];
  if (own_rear<C>(f) != 8) return 0;
  int bonus = 0;
  if (std::abs(f - square_file[king_sq<-C>()]) <= 1 || f == square_file[queen_sq<-C>(ev)]) bonus += weights.rook_file[0];
  return bonus + (enemy_rear<C>(f) == 1 ? weights.rook_file[1] : weights.rook_file[2]);
}

// Outpost of a knight of C: per own pawn defending it, on a square no enemy
// pawn of the neighbouring files can ever attack.
template <int C>
inline int knight_outpost_bonus(int s) {
  const int value = weights.knight_outpost[view<C>(s)];
  if (value == 0) return 0;
  const int f = square_file[s], r = relative_rank<C>(s);
  if (enemy_rear<C>(f - 1) >= r || enemy_rear<C>(f + 1) >= r) return 0;
  return value * ((board[s - 9 * C] == C * PAWN) + (board[s - 11 * C] == C * PAWN));
}

// Knight mobility of C: centre weights of the targets on the board plus the
// table value of the targets it may go to; in attack mode the targets in the
// enemy king zone are counted.
template <int C>
inline int knight_mobility_term(EvalScratch& ev, int s, bool attack) {
  const int b = square_bit(s);
  const uint64_t targets = ray_sets.knight[b];
  const int count = slider_rays.knight_count[b] - square_count(targets & men_of<C>()[0]);
  if (attack) {
    const uint64_t near = targets & slider_rays.zone[square_bit(king_sq<-C>())];
    count_king_zone<C>(ev, near ? square_count(near) : 0, false);
  }
  return slider_rays.knight_weight[b] + weights.knight_mobility[count];
}

}  // namespace zq
