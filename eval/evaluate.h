// The static evaluation and the working values of one call.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "eval/eval_cache.h"

namespace zq {

extern __thread uint64_t stat_eval_hash;      // "Eval_hash": answers from the cache
extern __thread uint64_t stat_eval_lazy;      // "Eval_lazy": lazy exits
extern __thread uint64_t stat_eval_full;      // "Eval_completa": full evaluations

// Static score of the current position for the side to move, centipawns.
// The window steers only the lazy exit. Not reentrant: it hands the one
// eval_scratch below to the term functions.
int evaluate(int alpha, int beta);

// ---------------------------------------------------------------------------
// The working values of a call (the phase and lazy-exit thresholds are
// weights, eval/weights.h).

// One colour's working values of an evaluation call.
struct EvalSide {
  int npm = 0;                // non-pawn material
  int development = 0;        // developed units 0..5, 6 when not computed
  int king_danger = 0;        // attack units against this colour's king zone
  int attackers = 0;          // this colour's pieces reaching the enemy king zone
  int attack_mode = 0;        // 1 when this colour has a queen and another piece
  int queen_sq = 0;           // its last queen in board_squares order, else 0
  int unstoppable_moves = 8;  // fewest moves of its passer the enemy king cannot catch, 8 if none
  int knights = 0, bishops = 0, rooks = 0, queens = 0;  // pieces met by its piece loop
  int bishop_colour = 0;      // dark_square of its last bishop met
  int pawn_mg = 0;            // sum of its middle-game pawn terms
  uint64_t pawn_set = 0;      // its pawns, bit i for board_squares[i]
};

// The working values of one evaluation call, handed by evaluate to the
// terms that fill and read them.
struct EvalScratch {
  unsigned char endgame = 0;  // 1 while the end-game evaluation runs
  EvalSide white;
  EvalSide black;
  // The values of colour C (+1 White, -1 Black).
  template <int C> EvalSide& of() { return C == WHITE ? white : black; }
};

extern __thread const char* last_eval_path;  // what produced the last score ("middle game", "lazy", ..)
extern __thread EvalScratch eval_scratch;    // the working values of the last call, valid until the next one

// Writes score into the cache slot of the position and returns it.
int store_eval(int score);

}  // namespace zq
