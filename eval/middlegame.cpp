// The middle-game piece loop: square tables, pawn attacks, trapped pieces,
// castling rights, early queen, rook files and seventh rank, outposts,
// mobility and closeness to the enemy king.
#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"

namespace zq {

template <int C>
int middlegame_pieces(EvalScratch& ev) {
  const int ci = colour_index(C);
  const int their_king = king_sq<-C>();
  const bool attack = attack_mode<C>(ev) != 0;
  const int* list = piece_list<C>();
  const int n = piece_list_pieces<C>();  // the pawns come from the pawn-structure table
  int sum = 0;

  for (int i = 0; i < n; i++) {
    const int s = list[i];
    switch (board[s] * C) {
      case KING:
        sum += pst_mg[ci][PST_KING][s];
        if (!castled<C>() && (square_moves[view<C>(E1)] > 0 ||
                              (square_moves[view<C>(H1)] > 0 && square_moves[view<C>(A1)] > 0)))
          sum -= 20;
        break;

      case QUEEN:
        queens<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= 24;
        if (development<C>(ev) <= 2 && relative_rank<C>(s) > 2) sum -= 20;
        if (relative_rank<C>(s) == 7) sum += relative_rank<C>(their_king) == 8 ? 16 : 8;
        sum += pst_mg[ci][PST_QUEEN][s];
        sum += attack ? queen_attack_mobility<C>(ev, s) : queen_mobility<C>(ev, s);
        sum += queen_tropism[square_distance[s][their_king]];
        break;

      case ROOK: {
        rooks<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= 12;
        if (!castled<C>()) {
          const int k = view<C>(king_sq<C>()), r = view<C>(s);
          if (((k == F1 || k == G1) && (r == G1 || r == H1 || r == H2)) ||
              ((k == C1 || k == B1) && (r == A1 || r == B1 || r == A2))) {
            sum -= 80;
            break;
          }
        }
        sum += pst_mg[ci][PST_ROOK][s];
        if (development<C>(ev) <= 2) break;
        if (rook_seventh<C>(s)) sum += 16;
        sum += rook_file_bonus<C>(ev, s);
        sum += attack ? rook_attack_mobility<C>(ev, s) : rook_mobility<C>(ev, s);
        sum += piece_tropism[square_distance[s][their_king]];
        break;
      }

      case BISHOP: {
        bishops<C>(ev)++;
        bishop_colour<C>(ev) = dark_square[s];
        if (attacked_by_pawn<C>(s)) sum -= 8;
        const int trapped = trapped_bishop_penalty<C>(s);
        if (trapped) {
          sum += trapped;
          break;
        }
        sum += pst_mg[ci][PST_BISHOP][s];
        sum += attack ? bishop_attack_mobility<C>(ev, s) : bishop_mobility<C>(s);
        sum += piece_tropism[square_distance[s][their_king]];
        break;
      }

      case KNIGHT:
        knights<C>(ev)++;
        if (attacked_by_pawn<C>(s)) sum -= 8;
        sum += knight_outpost_bonus<C>(s);
        sum += pst_mg[ci][PST_KNIGHT][s];
        sum += knight_mobility_term<C>(ev, s, attack);
        sum += piece_tropism[square_distance[s][their_king]];
        break;
    }
  }
  return sum + pawn_mg<C>(ev);
}

template int middlegame_pieces<WHITE>(EvalScratch&);
template int middlegame_pieces<BLACK>(EvalScratch&);

}  // namespace zq
