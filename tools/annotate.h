// "zanquira annotate IN.pgn": every move of every game searched, the game
// written back with evaluations, judgements, better lines and a summary,
// and an evaluation graph per game on request.
#pragma once

namespace zq {

// Drop in expected score (a win 1, a draw 1/2, from the engine's own
// win/draw/loss model, eval/win_chances.h) from which a move is marked ?!,
// ? and ??: lichess's 0.05, 0.10 and 0.15 with 0.025 more for the noise of
// a short search (README "Annotating games").
constexpr double INACCURACY_DROP = 0.075;
constexpr double MISTAKE_DROP = 0.125;
constexpr double BLUNDER_DROP = 0.175;
// A move's accuracy is 100 exp(-ACCURACY_SLOPE drop) per cent.
constexpr double ACCURACY_SLOPE = 4.5;

// The expected score, 0 to 1, of a score in centipawns for the side it is
// given for with material on the board (pawn 1 .. queen 9, both sides):
// P(win) + P(draw) / 2 of the model; a mate score gives 1 or 0.
double expected_score(int centipawns, int material);

// The accuracy in per cent of a move that drops the expected score by drop
// (0 or more).
double move_accuracy(double drop);

// argv[0] is "annotate". Returns the exit status: 0, 1 when the input
// cannot be read or holds no game with a move, the book cannot be used or
// an output cannot be written (the outputs are tried before the analysis),
// 2 for a bad argument.
int annotate_tool(int argc, char** argv);

}  // namespace zq
