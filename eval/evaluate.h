// The static evaluation, its cache and the working globals of one call.
#pragma once

#include <cstdint>

#include "eval/eval_cache.h"

namespace zq {

extern uint64_t stat_eval_hash;      // "Eval_hash": answers from the cache
extern uint64_t stat_eval_lazy;      // "Eval_lazy": lazy exits
extern uint64_t stat_eval_full;      // "Eval_completa": full evaluations

// Static score of the current position for the side to move, centipawns.
// The window steers only the lazy exit. Not reentrant: the term functions
// share the working globals below.
int evaluate(int alpha, int beta);

// ---------------------------------------------------------------------------
// Working globals of the last call, valid until the next one.
constexpr int BIG_MATERIAL = 2169;          // non-pawn material above this makes a side big
constexpr int ENDGAME_MATERIAL = 1700;      // both sides at most this: end game
constexpr int LAZY_MARGIN = 520;            // lazy margin, except middle games with both sides big
constexpr int LAZY_MARGIN_BIG = 350;        // lazy margin of a middle game with both sides big

extern const char* last_eval_path;          // what produced the last score ("middle game", "lazy", ..)
extern int white_npm;                       // White's non-pawn material
extern int black_npm;                       // Black's non-pawn material
extern unsigned char endgame_flag;          // 1 while the end-game evaluation runs
extern int white_development;               // White's developed units 0..5, 6 when not computed
extern int black_development;               // the same for Black
extern int white_king_danger;               // attack units against the white king zone
extern int black_king_danger;               // attack units against the black king zone
extern int white_attackers;                 // white pieces reaching the black king zone
extern int black_attackers;                 // black pieces reaching the white king zone
extern int white_attack_mode;               // 1 when White has a queen and another piece
extern int black_attack_mode;               // the same for Black
extern int white_queen_sq;                  // last white queen in board_squares order, else 0
extern int black_queen_sq;                  // the same for Black
extern int white_unstoppable_moves;         // fewest moves of a white passer the black king cannot catch, 8 if none
extern int black_unstoppable_moves;         // the same for Black
extern int white_knights, white_bishops, white_rooks, white_queens;  // pieces met by the white loop
extern int black_knights, black_bishops, black_rooks, black_queens;  // pieces met by the black loop
extern int white_bishop_colour;             // dark_square of the last white bishop met
extern int black_bishop_colour;             // the same for Black

// Writes score into the cache slot of the position and returns it.
int store_eval(int score);

}  // namespace zq
