// The end-game piece loop: end-game square tables and weights, the pawn
// terms with their race, direct opposition of the kings.
#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/endgame.h"
#include "eval/ending_material.h"
#include "eval/evaluate.h"
#include "eval/mobility.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"

namespace zq {

template <int C>
int endgame_pieces(EvalScratch& ev) {
  const int ci = colour_index(C);
  const int their_king = king_sq<-C>();
  const int* list = piece_list<C>();
  const int n = piece_list_count<C>();
  int sum = 0;

  for (int i = 0; i < n; i++) {
    const int s = list[i];
    switch (board[s] * C) {
      case PAWN:
        sum += pawn_term_eg<C>(ev, s);
        break;

      case KING: {
        sum += pst_eg[ci][PST_KING][s];
        const int gap = std::abs(white_king_sq - black_king_sq);
        if (white_pieces <= 1 && black_pieces <= 1 && (gap == 20 || gap == 2)) sum += side == C ? -20 : 20;
        break;
      }

      case QUEEN:
        queens<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= 24;
        if (relative_rank<C>(s) == 7) sum += relative_rank<C>(their_king) == 8 ? 20 : 10;
        sum += queen_mobility<C>(ev, s);
        sum += pst_eg[ci][PST_QUEEN][s];
        sum += queen_tropism[square_distance[s][their_king]];
        break;

      case ROOK:
        rooks<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= 12;
        sum += rook_mobility<C>(ev, s);
        sum += pst_eg[ci][PST_ROOK][s];
        if (rook_seventh<C>(s)) sum += 32;
        sum += rook_file_bonus<C>(ev, s);
        break;

      case BISHOP: {
        bishops<C>(ev)++;
        bishop_colour<C>(ev) = dark_square[s];
        if (attacked_by_pawn<C>(s)) sum -= 8;
        const int trapped = trapped_bishop_penalty<C>(s);
        if (trapped) {
          sum += trapped;
          break;
        }
        sum += bishop_mobility<C>(s);
        sum += pst_eg[ci][PST_BISHOP][s];
        break;
      }

      case KNIGHT:
        knights<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= 8;
        sum += knight_outpost_bonus<C>(s);
        sum += pst_eg[ci][PST_KNIGHT][s];
        sum += knight_mobility_term<C>(ev, s, false);
        break;
    }
  }
  return sum;
}

template int endgame_pieces<WHITE>(EvalScratch&);
template int endgame_pieces<BLACK>(EvalScratch&);

}  // namespace zq

namespace zq {

int endgame_evaluation(EvalScratch& ev, int mode, int balance) {
  int ws = endgame_pieces<WHITE>(ev);
  int bs = endgame_pieces<BLACK>(ev);

  ws += 14 * white_pawns + 32 * ev.white.queens;
  bs += 14 * black_pawns + 32 * ev.black.queens;

  if (ev.white.bishops == 1 && white_pawns > 2) {
    const int n = bad_bishop_count<WHITE>(ev);
    if (n > 1) ws -= 6 * n;
  }
  if (ev.black.bishops == 1 && black_pawns > 2) {
    const int n = bad_bishop_count<BLACK>(ev);
    if (n > 1) bs -= 6 * n;
  }

  const int d = ev.white.npm - ev.black.npm;
  if (d >= 320) {
    ws += 50;
  } else if (d <= -320) {
    bs += 50;
  } else if (d >= 190) {
    ws += 20;
  } else if (d <= -190) {
    bs += 20;
  } else {
    const int minors = ev.white.knights + ev.white.bishops - ev.black.knights - ev.black.bishops;
    if (minors >= 2) ws += 30;
    else if (minors <= -2) bs += 30;
  }

  if (ev.white.unstoppable_moves < ev.black.unstoppable_moves)
    ws += 600 - 60 * ev.white.unstoppable_moves;
  else if (ev.black.unstoppable_moves < ev.white.unstoppable_moves)
    bs += 600 - 60 * ev.black.unstoppable_moves;

  if (ev.white.npm == LONE_BISHOP && ev.black.npm == LONE_BISHOP && ev.white.bishop_colour != ev.black.bishop_colour)
    balance /= 2;

  const int wp = pawn_count_index(white_pawns), bp = pawn_count_index(black_pawns);
  ws += knight_pawn_adjust[wp] * ev.white.knights + rook_pawn_adjust[wp] * ev.white.rooks;
  bs += knight_pawn_adjust[bp] * ev.black.knights + rook_pawn_adjust[bp] * ev.black.rooks;

  if (mode == EG_PAWN_ENDING) {
    if (white_pawns > black_pawns) ws += 90;
    else if (black_pawns > white_pawns) bs += 90;
  } else {
    if (white_pawns == 1) ws -= 50;
    if (white_pawns == 0) ws -= 100;
    if (black_pawns == 1) bs -= 50;
    if (black_pawns == 0) bs -= 100;
  }

  if (ev.white.bishops >= 2) ws += 60;
  if (ev.black.bishops >= 2) bs += 60;

  if (white_material - black_material >= 200)
    ws -= 8 * (white_pieces + black_pieces);
  else if (black_material - white_material >= 200)
    bs -= 8 * (white_pieces + black_pieces);

  int score = balance + 8 + (side == WHITE ? ws - bs : bs - ws);

  if (mode == EG_PAWNLESS) {
    auto both_in = [](int lo, int hi) {
      return white_material >= lo && white_material <= hi && black_material >= lo && black_material <= hi;
    };
    if (both_in(LONE_ROOK, ROOK_AND_BISHOP) || both_in(ROOK_AND_KNIGHT, TWO_ROOKS) || both_in(LONE_KNIGHT, TWO_BISHOPS))
      score /= 4;
  }

  if (white_pawns + black_pawns == 1) {
    const bool hard =
        white_pawns == 1
            ? (white_pieces == 0 && black_pieces >= 1 && black_material <= LONE_BISHOP) ||
                  (ev.white.npm >= 1 && ev.white.npm <= LONE_BISHOP && ev.black.npm >= 1 && ev.black.npm <= LONE_ROOK)
            : (black_pieces == 0 && white_pieces >= 1 && white_material <= LONE_BISHOP) ||
                  (ev.black.npm >= 1 && ev.black.npm <= LONE_BISHOP && ev.white.npm >= 1 && ev.white.npm <= LONE_ROOK);
    if (hard) score /= 4;
  }

  return finish_evaluation(score);
}

}  // namespace zq
