/*
 * Turns a score and the material on the board into win, draw and loss chances through two logistic
 * curves. Both share one centre and one width, cubics in the clamped material. That centre, read
 * at middle-game material, also rescales scores to normalised centipawns.
 */
#include "eval/win_chances.h"

#include <cmath>

#include "core/position.h"
#include "core/score.h"

namespace zq {

namespace {

// scripts/fit_wdl.py's coefficients, rising powers of x = material / 58.
constexpr double CENTRE[4] = {830.2282, -2248.0936, 2247.5143, -742.9584};
constexpr double WIDTH[4] = {224.0761, -322.3900, 537.5904, -222.3903};

double cubic(const double* c, double x) { return ((c[3] * x + c[2]) * x + c[1]) * x + c[0]; }

double scaled(int material) {
  // Promotions can lift material above 78 and bare kings count 0, read as 17; the cubics are never
  // evaluated outside the range.
  const int m = material < WDL_MATERIAL_MIN ? WDL_MATERIAL_MIN : material > WDL_MATERIAL_MAX ? WDL_MATERIAL_MAX : material;
  return m / 58.0;
}

}  // namespace

int board_material() {
  int m = 0;
  for (int c = 0; c < 2; c++)
    m += __builtin_popcountll(men[c][PAWN]) + 3 * __builtin_popcountll(men[c][KNIGHT] | men[c][BISHOP]) +
         5 * __builtin_popcountll(men[c][ROOK]) + 9 * __builtin_popcountll(men[c][QUEEN]);
  return m;
}

double win_centre(int material) { return cubic(CENTRE, scaled(material)); }

int normalized_centipawns(int score) {
  // Here x is 1, so the centre is the sum of CENTRE, about 86.69: a score of 87 gives 100.
  return static_cast<int>(std::lround(100.0 * score / win_centre(MIDDLE_GAME_MATERIAL)));
}

void win_loss_probabilities(int score, int material, double* win, double* loss) {
  const double x = scaled(material);
  const double a = cubic(CENTRE, x), b = cubic(WIDTH, x);
  const double s = score > WDL_SCORE_CLIP ? WDL_SCORE_CLIP : score < -WDL_SCORE_CLIP ? -WDL_SCORE_CLIP : score;
  *win = 1.0 / (1.0 + std::exp(-(s - a) / b));
  *loss = 1.0 / (1.0 + std::exp((s + a) / b));
}

WinChances win_chances(int score, int material) {
  if (is_mate_score(score)) return score > 0 ? WinChances{1000, 0, 0} : WinChances{0, 0, 1000};
  double w, l;
  win_loss_probabilities(score, material, &w, &l);
  // a > 0 keeps w + l below 1, so the rounded two leave a draw of 0 or more.
  const int win = static_cast<int>(std::lround(1000 * w)), loss = static_cast<int>(std::lround(1000 * l));
  // The draw takes the remainder, keeping the sum at 1000: score 0 at material 58 gives 401 198
  // 401.
  return WinChances{win, 1000 - win - loss, loss};
}

}  // namespace zq
