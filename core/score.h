// Scores and depths as the search, the table, the evaluation and the
// interface share them.
#pragma once

namespace zq {

constexpr int INFINITE_SCORE = 32000;  // bounds every score
constexpr int MATE_SCORE = 31999;      // a side mated at ply p scores p - MATE_SCORE
constexpr int MATE_BOUND = 31900;      // beyond this in absolute value a score is a mate
constexpr int MATE_ANNOUNCE_PLIES = 30;  // the console announces a mate found this many plies away or closer

// Depths count half plies: a ply of depth is two units.
constexpr int ONE_PLY = 2;

// True for a score that says a side is mated.
constexpr bool is_mate_score(int score) { return score > MATE_BOUND || score < -MATE_BOUND; }
// Plies from the node to the mate that a mate score stands for, either sign.
constexpr int mate_plies(int score) { return score > 0 ? MATE_SCORE - score : MATE_SCORE + score; }
// Moves to the mate counting the mating move, negative when the side to
// move is mated: the protocols' "mate n".
constexpr int mate_in_moves(int score) {
  return score > 0 ? (mate_plies(score) + 1) / 2 : -((mate_plies(score) + 1) / 2);
}
// Moves the winner still makes before the mating one: the console's
// "MATE en n" for a score above MATE_SCORE - MATE_ANNOUNCE_PLIES.
constexpr int moves_before_mate(int score) { return (mate_plies(score) - 1) / 2; }

static_assert(mate_in_moves(MATE_SCORE - 1) == 1 && mate_in_moves(-(MATE_SCORE - 2)) == -1, "mate in one");
static_assert(moves_before_mate(31998) == 0 && moves_before_mate(31994) == 2, "console mate count");

}  // namespace zq
