// The end-game evaluation and the dedicated ending scorers.
#pragma once

namespace zq {

struct EvalScratch;

// Modes of the end-game evaluation.
constexpr int EG_NORMAL = 0;        // pawns and pieces
constexpr int EG_PAWNLESS = 1;      // no pawn on the board
constexpr int EG_PAWN_ENDING = 2;   // no piece besides the kings

// The full end-game evaluation of the current position, after
// build_piece_lists; balance is the material balance from the side to move.
// Scales for the fifty-move rule, stores the score in the cache, returns it.
int endgame_evaluation(EvalScratch& ev, int mode, int balance);

// Fifty-move scaling of a full evaluation, then the store; returns the score.
int finish_evaluation(int score);

// Ending scorers, side-to-move view. Every one but king_pawn_scorer stores
// its result in the cache.
int bare_king_scorer();               // one side has no material, no pawns
int one_piece_each_scorer();          // one piece each, no pawns
int bishop_pawn_vs_king_scorer();     // 430 / 0
int queen_vs_pawn_scorer();           // 990 / 100
int rook_pawn_vs_rook_scorer();       // 620 / 520
int bishop_pawn_vs_bishop_scorer();   // 430 / 330
// Two kings and one pawn only; returns 0 for any other position.
int king_pawn_scorer(int to_move);
// True when the board holds the two kings and one pawn and nothing else.
bool only_kings_and_one_pawn();

}  // namespace zq
