// The evaluation driver: phase, lazy exit, cache, dispatch to the ending
// scorers, the middle-game combination, fifty-move scaling and the store.
#include "eval/evaluate.h"

#include <cstdlib>

#include "core/position.h"
#include "eval/endgame.h"
#include "eval/ending_material.h"
#include "eval/king_safety.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"
#include "eval/tables.h"
#include "eval/weights.h"

namespace zq {

// Scores the current position for the side to move, trying cheap answers before costly ones.
// evaluate resets most of eval_scratch, settles the phase, then tests for dead material, the lazy
// exit and the cache, in that order. Only after those does it choose a special ending scorer, the
// general end game or the middle game. The full paths go through start_full_evaluation first,
// because the later terms add to its counters and read its pawn values.
__thread uint64_t stat_eval_hash = 0;
__thread uint64_t stat_eval_lazy = 0;
__thread uint64_t stat_eval_full = 0;

__thread const char* last_eval_path = "none";
__thread EvalScratch eval_scratch;

namespace {

// Without lists, build_piece_lists still sets the queen squares, pawn sets and pawn sums; the
// middle game walks the men sets instead. The counters restart at zero because the piece loops
// increment them.
void start_full_evaluation(EvalScratch& ev, bool lists = true) {
  build_piece_lists(ev, lists);
  stat_eval_full++;
  ev.white.knights = ev.white.bishops = ev.white.rooks = ev.white.queens = 0;
  ev.black.knights = ev.black.bishops = ev.black.rooks = ev.black.queens = 0;
}

// The non-pawn material lead of the middle game.
void material_lead_mg(EvalScratch& ev, int& ws, int& bs) {
  const int d = ev.white.npm - ev.black.npm;
  const int* at = weights.lead_threshold_mg;
  const int* bonus = weights.lead_bonus_mg;
  // The first threshold met wins, so bonuses do not add up. The minor-piece count matters only
  // when no threshold is reached.
  if (d >= at[0]) ws += bonus[0];
  else if (d >= at[1]) ws += bonus[1];
  else if (d >= at[2]) ws += bonus[2];
  else if (d <= -at[0]) bs += bonus[0];
  else if (d <= -at[1]) bs += bonus[1];
  else if (d <= -at[2]) bs += bonus[2];
  else {
    const int minors = ev.white.knights + ev.white.bishops - ev.black.knights - ev.black.bishops;
    if (minors >= 2) ws += weights.minor_lead_mg;
    else if (minors <= -2) bs += weights.minor_lead_mg;
  }
}

template <int C>
int middlegame_combination(EvalScratch& ev) {
  int sum = 0;
  if (bishops<C>(ev) >= 2) sum += weights.bishop_pair_mg;
  const int p = pawn_count_index(pawn_count<C>());
  sum += weights.knight_pawn_adjust[p] * knights<C>(ev) + weights.rook_pawn_adjust[p] * rooks<C>(ev);
  if (knights<C>(ev) > 1) sum += weights.knight_pair_mg;
  if (rooks<C>(ev) > 1) sum += weights.rook_pair_mg;
  if (bishops<C>(ev) == 1 && pawn_count<C>() > 2) {
    // One bad-bishop unit is free, while two cost twice the weight.
    const int n = bad_bishop_count<C>(ev);
    if (n > 1) sum -= weights.bad_bishop_mg * n;
  }
  // Needs the attackers and danger tallied by middlegame_pieces, and adds pawn units to that
  // danger, so it must run once per colour.
  sum += king_attack_score<C>(ev);
  return sum;
}

int middlegame_evaluation(EvalScratch& ev, int balance, bool white_big, bool black_big) {
  start_full_evaluation(ev, false);
  last_eval_path = "middle game";
  // Must follow build_piece_lists, which finds the queens, and precede middlegame_pieces, which
  // picks its mobility functions by this flag.
  ev.white.attack_mode = ev.white.queen_sq != 0 && white_pieces > 1;
  ev.black.attack_mode = ev.black.queen_sq != 0 && black_pieces > 1;

  int ws = 0, bs = 0;
  if (white_big || black_big) {
    ws += development_term<WHITE>(ev);
    bs += development_term<BLACK>(ev);
  } else {
    // Six lies above the limit of 2 in middlegame_pieces, so neither the early-queen penalty nor
    // the rook cut-off applies.
    ev.white.development = ev.black.development = 6;
  }
  if (white_pawns > 3 || black_pawns > 3) {
    ws += king_shelter<WHITE>(ev);
    bs += king_shelter<BLACK>(ev);
  }
  ws += middlegame_pieces<WHITE>(ev);
  bs += middlegame_pieces<BLACK>(ev);

  // Reads the minor counts, so both piece loops must have run.
  material_lead_mg(ev, ws, bs);
  if (ev.white.queens == 0 && ev.black.queens == 0) {
    ws += weights.queenless_pawn_mg * white_pawns;
    bs += weights.queenless_pawn_mg * black_pawns;
  }
  ws += middlegame_combination<WHITE>(ev);
  bs += middlegame_combination<BLACK>(ev);
  // The side ahead pays for every piece left on either side, so exchanges raise its score.
  if (white_material - black_material >= weights.ahead_threshold)
    ws -= weights.trade_down_mg * (white_pieces + black_pieces);
  else if (black_material - white_material >= weights.ahead_threshold)
    bs -= weights.trade_down_mg * (white_pieces + black_pieces);

  // ws and bs are each colour's own gains and are turned to the mover here; balance already was.
  return finish_evaluation(balance + weights.tempo_mg + (side == WHITE ? ws - bs : bs - ws));
}

}  // namespace

int store_eval(int score) {
  if (EvalCacheEntry* e = eval_cache_slot()) {
    // Overwrites whatever the slot held. The probe compares key and side, so both are written with
    // the score.
    e->key = hash_key;
    e->score = score;
    e->side = side;
    eval_cache_dirty = true;
  }
  return score;
}

int finish_evaluation(int score) {
  // The factor falls from 20/20 at clock 81 to 2/20 at 99: a score of 200 at 91 becomes 10 * 200 /
  // 20 = 100.
  if (fifty_clock >= 81 && fifty_clock <= 99) score = (101 - fifty_clock) * score / 20;
  return store_eval(score);
}

namespace {

// What a set with other material values adds to the tallies' balance, for White.
int material_shift() {
  int shift = 0;
  // Equal counts of a kind cancel; one extra white man adds the difference between its two values.
  for (int kind = PAWN; kind <= QUEEN; kind++)
    shift += (weights.material[kind - 1] - material_value[kind]) *
             (__builtin_popcountll(men[0][kind]) - __builtin_popcountll(men[1][kind]));
  return shift;
}

}  // namespace

int evaluate(int alpha, int beta) {
  EvalScratch& ev = eval_scratch;
  int balance = white_material - black_material;
  // The shift is from White's view, so it must come before the sign change.
  if (material_shifted) balance += material_shift();
  if (side == BLACK) balance = -balance;
  // Uses the fixed material values, not the weights, so the exact comparisons with piece
  // combinations below still match.
  ev.white.npm = white_material - material_value[PAWN] * white_pawns;
  ev.black.npm = black_material - material_value[PAWN] * black_pawns;
  ev.endgame = 0;
  ev.white.development = ev.black.development = 0;
  ev.white.king_danger = ev.black.king_danger = 0;
  ev.white.attackers = ev.black.attackers = 0;
  // build_piece_lists keeps the old square when a colour has no queen, so a stale one must be
  // cleared here.
  ev.white.queen_sq = ev.black.queen_sq = 0;
  ev.white.unstoppable_moves = ev.black.unstoppable_moves = 8;

  bool white_big = false, black_big = false;
  if (ev.white.npm <= weights.endgame_material && ev.black.npm <= weights.endgame_material) {
    ev.endgame = 1;
    // Queen and a minor piece is still a middle game, with nobody big.
    if (ev.white.npm == QUEEN_AND_BISHOP || ev.white.npm == QUEEN_AND_KNIGHT || ev.black.npm == QUEEN_AND_BISHOP ||
        ev.black.npm == QUEEN_AND_KNIGHT)
      ev.endgame = 0;
  } else {
    white_big = ev.white.npm > weights.big_material;
    black_big = ev.black.npm > weights.big_material;
  }
  const int margin = !ev.endgame && white_big && black_big ? weights.lazy_margin_big : weights.lazy_margin;

  if (ev.endgame && white_pawns == 0 && black_pawns == 0) {
    auto hopeless = [](int npm) { return npm < LONE_ROOK || npm == TWO_KNIGHTS; };
    // Both sides must be hopeless; a rook on either side is enough to go on.
    if (hopeless(ev.white.npm) && hopeless(ev.black.npm)) {
      last_eval_path = "draw: no mating material";
      return 0;
    }
  }

  // A lone king against pieces is scored near 10000 (or 990 with bishop and
  // knight), far from the material balance: the lazy exit would answer with
  // the balance and hide the gradient that drives the king to the edge.
  const bool bare_king = white_pawns + black_pawns == 0 && white_material + black_material == std::abs(balance);
  // With alpha 50 and a margin of 300, a balance of -260 exits and -250 does not. The answer
  // depends on the window, so it is not stored.
  if (!bare_king && (balance < alpha - margin || balance > beta + margin)) {
    stat_eval_lazy++;
    last_eval_path = "lazy";
    return balance;
  }
  // A hit returns before the piece counters and pawn values are rebuilt for this position.
  const int cached = probe_eval_cache();
  if (cached != EVAL_CACHE_EMPTY) {
    stat_eval_hash++;
    last_eval_path = "cache";
    return cached;
  }

  if (!ev.endgame) return middlegame_evaluation(ev, balance, white_big, black_big);

  const int pawns = white_pawns + black_pawns;
  if (pawns == 0) {
    // With unshifted tallies, 500 against 0 gives 500 on both sides of the test; 500 against 300
    // gives 800 and 200.
    if (white_material + black_material == std::abs(balance)) {
      last_eval_path = "bare king";
      return bare_king_scorer();
    }
    if (white_pieces == 1 && black_pieces == 1) {
      last_eval_path = "one piece each";
      return one_piece_each_scorer();
    }
    // The special scorers are called without this step, so they are not counted as full
    // evaluations here.
    start_full_evaluation(ev);
    last_eval_path = "end game (pawnless)";
    return endgame_evaluation(ev, EG_PAWNLESS, balance);
  }

  if (white_pieces == 0 && black_pieces == 0) {
    if (pawns == 1 && only_kings_and_one_pawn()) {
      last_eval_path = "king and pawn";
      return king_pawn_scorer(side);
    }
    start_full_evaluation(ev);
    last_eval_path = "end game (pawn ending)";
    return endgame_evaluation(ev, EG_PAWN_ENDING, balance);
  }

  // Material totals identify the ending, tested with either colour as the stronger side; other
  // totals fall through to the general end game.
  if (pawns == 1) {
    const int w = white_material, b = black_material;
    if ((w == BISHOP_AND_PAWN && b == 0) || (w == 0 && b == BISHOP_AND_PAWN)) {
      last_eval_path = "bishop and pawn against king";
      return bishop_pawn_vs_king_scorer();
    }
    if ((w == BISHOP_AND_PAWN && b == LONE_BISHOP) || (w == LONE_BISHOP && b == BISHOP_AND_PAWN)) {
      last_eval_path = "bishop and pawn against bishop";
      return bishop_pawn_vs_bishop_scorer();
    }
    if ((w == LONE_QUEEN && b == LONE_PAWN) || (w == LONE_PAWN && b == LONE_QUEEN)) {
      last_eval_path = "queen against pawn";
      return queen_vs_pawn_scorer();
    }
    if ((w == ROOK_AND_PAWN && b == LONE_ROOK) || (w == LONE_ROOK && b == ROOK_AND_PAWN)) {
      last_eval_path = "rook and pawn against rook";
      return rook_pawn_vs_rook_scorer();
    }
  }
  start_full_evaluation(ev);
  last_eval_path = "end game (normal)";
  return endgame_evaluation(ev, EG_NORMAL, balance);
}

}  // namespace zq
