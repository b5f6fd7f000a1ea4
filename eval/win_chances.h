// The chances of a win, a draw and a loss that a score stands for, from the
// strong style's own self-play games (scripts/fit_wdl.py; README "Win, draw
// and loss"): for the side to move, with s the score in centipawns and x
// the material on the board over 58,
//   P(win)  = 1 / (1 + exp(-(s - a(x)) / b(x)))
//   P(loss) = 1 / (1 + exp( (s + a(x)) / b(x)))
// a and b cubics in x. Refit when the strong style's evaluation changes.
#pragma once

namespace zq {

constexpr int WDL_MATERIAL_MIN = 17;  // the material the curve is read at is clamped to this range
constexpr int WDL_MATERIAL_MAX = 78;
constexpr int WDL_SCORE_CLIP = 2000;  // a score beyond counts as this (the fit's clip)
constexpr int MIDDLE_GAME_MATERIAL = 58;  // where the normalised centipawns are anchored

// Per mille for the side to move; win + draw + loss == 1000.
struct WinChances {
  int win, draw, loss;
};

// Material on the board, both sides: pawn 1, knight and bishop 3, rook 5,
// queen 9 (78 at the start).
int board_material();

// The model's chances of score (the side to move's, centipawns) with
// material on the board; a mate score gives 1000 0 0 or 0 0 1000.
WinChances win_chances(int score, int material);

// The model's P(win) and P(loss), unrounded, for a score that is no mate.
void win_loss_probabilities(int score, int material, double* win, double* loss);

// The model's centre a(x) in centipawns: the score that wins half the
// games at that material.
double win_centre(int material);

// A score (no mate) in the model's units: 100 for the score that wins half
// the games at the middle game's material, 100 score / a(58), rounded.
int normalized_centipawns(int score);

}  // namespace zq
