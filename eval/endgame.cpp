// The end-game piece loop: end-game square tables and weights, the pawn
// terms with their race, direct opposition of the kings.
#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/weights.h"
#include "eval/endgame.h"
#include "eval/ending_material.h"
#include "eval/evaluate.h"
#include "eval/mobility.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"

namespace zq {

// Sums side C's men from its own point of view in one pass over its piece list. The same pass
// counts its pieces in ev, and endgame_evaluation reads those counts afterwards. The counters are
// only incremented here, so they must be zero on entry.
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
        // A rank is 10 apart in square numbers, so 20 means two ranks apart on one file and 2
        // means two files apart on one rank: one square between the kings. The side to move is
        // charged and the other credited, so the final difference holds the weight twice.
        const int gap = std::abs(white_king_sq - black_king_sq);
        if (white_pieces <= 1 && black_pieces <= 1 && (gap == 20 || gap == 2)) sum += side == C ? -weights.opposition : weights.opposition;
        break;
      }

      case QUEEN:
        queens<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= weights.queen_hit_eg;
        // Entry 1 applies when the enemy king stands on its own back rank, behind the queen.
        if (relative_rank<C>(s) == 7) sum += weights.queen_seventh_eg[relative_rank<C>(their_king) == 8];
        sum += queen_mobility<C>(ev, s);
        sum += pst_eg[ci][PST_QUEEN][s];
        sum += weights.queen_tropism[square_distance[s][their_king]];
        break;

      case ROOK:
        rooks<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= weights.rook_hit_eg;
        sum += rook_mobility<C>(ev, s);
        sum += pst_eg[ci][PST_ROOK][s];
        if (rook_seventh<C>(s)) sum += weights.rook_seventh_eg;
        sum += rook_file_bonus<C>(ev, s);
        break;

      case BISHOP: {
        bishops<C>(ev)++;
        // With several bishops the last one listed wins, so the value describes the side only when
        // it has a single bishop.
        bishop_colour<C>(ev) = dark_square[s];
        if (attacked_by_pawn<C>(s)) sum -= weights.bishop_hit_eg;
        const int trapped = trapped_bishop_penalty<C>(s);
        // A trapped bishop takes this term in place of mobility and square table; the break leaves
        // the switch, and the loop goes on.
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
        if (attacked_by_pawn<C>(s)) sum -= weights.knight_hit_eg;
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

// Both piece loops must run first, since the later terms read the counts and pawn results they
// leave in ev. ws and bs are each side's own sums, while balance is already from the mover's view,
// so they meet only when score is formed.
int endgame_evaluation(EvalScratch& ev, int mode, int balance) {
  int ws = endgame_pieces<WHITE>(ev);
  int bs = endgame_pieces<BLACK>(ev);

  ws += weights.pawn_eg * white_pawns + weights.queen_eg * ev.white.queens;
  bs += weights.pawn_eg * black_pawns + weights.queen_eg * ev.black.queens;

  if (ev.white.bishops == 1 && white_pawns > 2) {
    const int n = bad_bishop_count<WHITE>(ev);
    // A count of 1 costs nothing; a count of 3 costs three times the weight.
    if (n > 1) ws -= weights.bad_bishop_eg * n;
  }
  if (ev.black.bishops == 1 && black_pawns > 2) {
    const int n = bad_bishop_count<BLACK>(ev);
    if (n > 1) bs -= weights.bad_bishop_eg * n;
  }

  // At most one step of this ladder applies. Entry 1 is tried only when the lead falls short of
  // threshold 0, and minors are compared only when it falls short of both. Bishop and knight
  // against rook gives d = 650 - 520 = 130 and minors = 2.
  const int d = ev.white.npm - ev.black.npm;
  if (d >= weights.lead_threshold_eg[0]) {
    ws += weights.lead_bonus_eg[0];
  } else if (d <= -weights.lead_threshold_eg[0]) {
    bs += weights.lead_bonus_eg[0];
  } else if (d >= weights.lead_threshold_eg[1]) {
    ws += weights.lead_bonus_eg[1];
  } else if (d <= -weights.lead_threshold_eg[1]) {
    bs += weights.lead_bonus_eg[1];
  } else {
    const int minors = ev.white.knights + ev.white.bishops - ev.black.knights - ev.black.bishops;
    if (minors >= 2) ws += weights.minor_lead_eg;
    else if (minors <= -2) bs += weights.minor_lead_eg;
  }

  // The lower count wins the race, and its bonus shrinks with each move needed. Equal counts give
  // neither side anything.
  if (ev.white.unstoppable_moves < ev.black.unstoppable_moves)
    ws += weights.unstoppable[0] - weights.unstoppable[1] * ev.white.unstoppable_moves;
  else if (ev.black.unstoppable_moves < ev.white.unstoppable_moves)
    bs += weights.unstoppable[0] - weights.unstoppable[1] * ev.black.unstoppable_moves;

  // Non-pawn material is compared, so pawns may remain. Only balance is divided, which has to
  // happen before it enters score; ws and bs keep their full size.
  if (ev.white.npm == LONE_BISHOP && ev.black.npm == LONE_BISHOP && ev.white.bishop_colour != ev.black.bishop_colour)
    balance /= weights.opposite_bishops_scale;

  const int wp = pawn_count_index(white_pawns), bp = pawn_count_index(black_pawns);
  ws += weights.knight_pawn_adjust[wp] * ev.white.knights + weights.rook_pawn_adjust[wp] * ev.white.rooks;
  bs += weights.knight_pawn_adjust[bp] * ev.black.knights + weights.rook_pawn_adjust[bp] * ev.black.rooks;

  if (mode == EG_PAWN_ENDING) {
    if (white_pawns > black_pawns) ws += weights.pawn_ending_lead;
    else if (black_pawns > white_pawns) bs += weights.pawn_ending_lead;
  } else {
    // Without any pawns on the board both sides lose the same amount, and the two charges cancel.
    if (white_pawns == 1) ws -= weights.few_pawns[0];
    if (white_pawns == 0) ws -= weights.few_pawns[1];
    if (black_pawns == 1) bs -= weights.few_pawns[0];
    if (black_pawns == 0) bs -= weights.few_pawns[1];
  }

  if (ev.white.bishops >= 2) ws += weights.bishop_pair_eg;
  if (ev.black.bishops >= 2) bs += weights.bishop_pair_eg;

  // The side ahead pays for every piece on the board, of either colour, so exchanges raise its
  // score: going from six pieces to four saves two weights.
  if (white_material - black_material >= weights.ahead_threshold)
    ws -= weights.trade_down_eg * (white_pieces + black_pieces);
  else if (black_material - white_material >= weights.ahead_threshold)
    bs -= weights.trade_down_eg * (white_pieces + black_pieces);

  int score = balance + weights.tempo_eg + (side == WHITE ? ws - bs : bs - ws);

  if (mode == EG_PAWNLESS) {
    auto both_in = [](int lo, int hi) {
      return white_material >= lo && white_material <= hi && black_material >= lo && black_material <= hi;
    };
    // Both totals must fall in the same range, ends included. Rook against rook and bishop, 520
    // and 850, fits the first; rook against two rooks, 520 and 1040, fits none and keeps its full
    // score.
    if (both_in(LONE_ROOK, ROOK_AND_BISHOP) || both_in(ROOK_AND_KNIGHT, TWO_ROOKS) || both_in(LONE_KNIGHT, TWO_BISHOPS))
      score /= weights.pawnless_scale;
  }

  if (white_pawns + black_pawns == 1) {
    // Two cases for the side with the pawn: it has no piece and faces material of at most a
    // bishop's value, or it has at most a bishop's value in pieces and faces at most a rook's. The
    // lower bounds of 1 leave out a side without pieces. Bishop and pawn against rook qualifies,
    // with 330 and 520.
    const bool hard =
        white_pawns == 1
            ? (white_pieces == 0 && black_pieces >= 1 && black_material <= LONE_BISHOP) ||
                  (ev.white.npm >= 1 && ev.white.npm <= LONE_BISHOP && ev.black.npm >= 1 && ev.black.npm <= LONE_ROOK)
            : (black_pieces == 0 && white_pieces >= 1 && white_material <= LONE_BISHOP) ||
                  (ev.black.npm >= 1 && ev.black.npm <= LONE_BISHOP && ev.white.npm >= 1 && ev.white.npm <= LONE_ROOK);
    if (hard) score /= weights.lone_pawn_scale;
  }

  return finish_evaluation(score);
}

}  // namespace zq
