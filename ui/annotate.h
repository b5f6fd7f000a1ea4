// "zanquira annotate IN.pgn": every move of every game searched, the game
// written back with evaluations, judgements, better lines and a summary,
// and an evaluation graph per game on request.
#pragma once

namespace zq {

// Loss in winning chances (on the scale of -1 for lost to +1 for won) from
// which a move is marked ?!, ? and ??.
constexpr double INACCURACY_LOSS = 0.10;
constexpr double MISTAKE_LOSS = 0.20;
constexpr double BLUNDER_LOSS = 0.30;

// Winning chances of a score in centipawns for the side it is given for:
// 2 / (1 + exp(-0.00368208 cp)) - 1, cp clipped to +-1000.
double winning_chances(int centipawns);

// argv[0] is "annotate". Returns the exit status: 0, 1 when the input
// cannot be read or an output cannot be written, 2 for a bad argument.
int annotate_tool(int argc, char** argv);

}  // namespace zq
