// "zanquira annotate IN.pgn": every move of every game searched, the game
// written back with evaluations, judgements, better lines and a summary,
// and an evaluation graph per game on request.
#pragma once

namespace zq {

// Loss in winning chances (on the scale of -1 for lost to +1 for won) from
// which a move is marked ?!, ? and ??: the usual 0.10, 0.20 and 0.30 with
// 0.05 more for the noise of a short search, so that what a tenth of a
// second marks, a search thirty times longer marks too (README).
constexpr double INACCURACY_LOSS = 0.15;
constexpr double MISTAKE_LOSS = 0.25;
constexpr double BLUNDER_LOSS = 0.35;

// Winning chances of a score in centipawns for the side it is given for:
// 2 / (1 + exp(-0.00368208 cp)) - 1, cp clipped to +-1000.
double winning_chances(int centipawns);

// argv[0] is "annotate". Returns the exit status: 0, 1 when the input
// cannot be read or holds no game with a move, the book cannot be used or
// an output cannot be written (the outputs are tried before the analysis),
// 2 for a bad argument.
int annotate_tool(int argc, char** argv);

}  // namespace zq
