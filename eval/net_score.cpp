#include "eval/net_score.h"

#include "eval/ending_material.h"
#include "eval/net_accumulator.h"

namespace zq {

namespace {

// The endings that evaluate scores with a rule of its own rather than
// terms: the net does not know them as exactly.
bool exact_ending() {
  const int pawns = white_pawns + black_pawns;
  if (pawns > 1) return false;
  const int w = white_material, b = black_material;
  if (pawns == 0) {
    auto hopeless = [](int npm) { return npm < LONE_ROOK || npm == TWO_KNIGHTS; };
    return w == 0 || b == 0 || (hopeless(w) && hopeless(b)) || (white_pieces == 1 && black_pieces == 1);
  }
  if (white_pieces == 0 && black_pieces == 0) return true;
  return (w == BISHOP_AND_PAWN && b == 0) || (w == 0 && b == BISHOP_AND_PAWN) ||
         (w == BISHOP_AND_PAWN && b == LONE_BISHOP) || (w == LONE_BISHOP && b == BISHOP_AND_PAWN) ||
         (w == LONE_QUEEN && b == LONE_PAWN) || (w == LONE_PAWN && b == LONE_QUEEN) ||
         (w == ROOK_AND_PAWN && b == LONE_ROOK) || (w == LONE_ROOK && b == ROOK_AND_PAWN);
}

}  // namespace

int net_score(int alpha, int beta) {
  if (exact_ending()) return evaluate(alpha, beta);
  stat_eval_full++;
  last_eval_path = "net";
  return net_evaluate();
}

}  // namespace zq
