// The evaluation: driver paths and counters, the middle-game terms, king
// safety, the end game and mirror consistency.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"
#include "eval/tables.h"
#include "eval/weights.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"

namespace zq {
namespace {

constexpr int FULL = 32000;

int eval_fen(const std::string& fen) {
  EXPECT_EQ(set_up_unchecked(fen.c_str()), 1) << fen;
  return evaluate(-FULL, FULL);
}

// Sets up the position and the summaries the term functions read, as a
// middle-game evaluation has them before its piece loops.
void setup_terms(const std::string& fen) {
  ASSERT_EQ(set_up_unchecked(fen.c_str()), 1) << fen;
  eval_scratch.white.npm = white_material - 100 * white_pawns;
  eval_scratch.black.npm = black_material - 100 * black_pawns;
  eval_scratch.white.queen_sq = eval_scratch.black.queen_sq = 0;
  build_piece_lists(eval_scratch);
  eval_scratch.endgame = 0;
  eval_scratch.white.attack_mode = eval_scratch.black.attack_mode = 0;
  eval_scratch.white.king_danger = eval_scratch.black.king_danger = 0;
  eval_scratch.white.attackers = eval_scratch.black.attackers = 0;
  eval_scratch.white.development = eval_scratch.black.development = 6;
  eval_scratch.white.knights = eval_scratch.white.bishops = eval_scratch.white.rooks = eval_scratch.white.queens = 0;
  eval_scratch.black.knights = eval_scratch.black.bishops = eval_scratch.black.rooks = eval_scratch.black.queens = 0;
}

struct Counters {
  uint64_t lazy, hash, full;
};
Counters counters() { return {stat_eval_lazy, stat_eval_hash, stat_eval_full}; }

class Eval : public EngineTest {};

const char* const START_W = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const START_B = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";

// ---------------------------------------------------------------------------
// Driver.

TEST_F(Eval, InitialPositionIsTheSideToMoveBonus) {
  for (const char* fen : {START_W, START_B}) {
    EXPECT_EQ(eval_fen(fen), 12) << fen;
    EXPECT_STREQ(last_eval_path, "middle game");
    EXPECT_EQ(eval_scratch.white.development, 0);
    EXPECT_EQ(eval_scratch.black.development, 0);
    // The middle game meets every piece through the men sets; its pawn terms
    // come from the table.
    for (const EvalSide* s : {&eval_scratch.white, &eval_scratch.black}) {
      EXPECT_EQ(s->knights, 2);
      EXPECT_EQ(s->bishops, 2);
      EXPECT_EQ(s->rooks, 2);
      EXPECT_EQ(s->queens, 1);
    }
    // The bishop colour is the last bishop's in a1..h8 order: f1 light, f8 dark.
    EXPECT_EQ(eval_scratch.white.bishop_colour, 0);
    EXPECT_EQ(eval_scratch.black.bishop_colour, 1);
    EXPECT_EQ(eval_scratch.white.queen_sq, D1);
    EXPECT_EQ(eval_scratch.black.queen_sq, D8);
    for (int f = 1; f <= 8; f++) {
      EXPECT_EQ(white_pawn_rear_rank[f], 2);
      EXPECT_EQ(black_pawn_rear_rank[f], 7);
    }
  }
}

// Every path of the driver, with the counters it moves.
struct PathCase {
  const char* fen;
  int alpha, beta;
  const char* path;
  int lazy, hash, full;
};

const PathCase path_cases[] = {
    {START_W, -FULL, FULL, "middle game", 0, 0, 1},
    {START_W, 400, 500, "lazy", 1, 0, 0},        // 0 < 400 - 350
    {START_W, -500, -400, "lazy", 1, 0, 0},      // 0 > -400 + 350
    {START_W, 340, 500, "middle game", 0, 0, 1}, // 0 is not below 340 - 350
    {"4k3/pppp4/8/8/8/8/PPPPPPP1/R3K3 w - - 0 1", 1400, 2000, "lazy", 1, 0, 0},  // end game: 820 < 1400 - 520
    {"4k3/pppp4/8/8/8/8/PPPPPPP1/R3K3 w - - 0 1", 1300, 2000, "end game (normal)", 0, 0, 1},
    {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", 5000, 6000, "draw: no mating material", 0, 0, 0},
    {"4k3/8/8/8/8/8/8/2BnK3 w - - 0 1", -FULL, FULL, "draw: no mating material", 0, 0, 0},
    {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", -FULL, FULL, "bare king", 0, 0, 0},
    {"4k3/8/8/8/8/8/8/2NQK3 w - - 0 1", -FULL, FULL, "middle game", 0, 0, 1},   // 1310
    {"4k3/8/8/8/8/8/8/2BQK3 w - - 0 1", -FULL, FULL, "middle game", 0, 0, 1},   // 1320
    {"4k3/8/8/8/8/8/8/2BNK3 w - - 0 1", -FULL, FULL, "bare king", 0, 0, 0},     // 650
    {"3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", -FULL, FULL, "one piece each", 0, 0, 0},
    {"3rk3/8/8/8/8/8/8/2RBK3 w - - 0 1", -FULL, FULL, "end game (pawnless)", 0, 0, 1},
    {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", -FULL, FULL, "king and pawn", 0, 0, 0},
    {"4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", -FULL, FULL, "end game (pawn ending)", 0, 0, 1},
    {"1k6/8/8/P7/8/8/8/K2B4 w - - 0 1", -FULL, FULL, "bishop and pawn against king", 0, 0, 0},
    {"1k6/8/8/P7/8/8/8/K2Bb3 w - - 0 1", -FULL, FULL, "bishop and pawn against bishop", 0, 0, 0},
    {"3K4/2P5/8/8/8/8/8/q6k b - - 0 1", -FULL, FULL, "queen against pawn", 0, 0, 0},
    {"r3k3/8/8/4P3/8/8/8/R3K3 w - - 0 1", -FULL, FULL, "rook and pawn against rook", 0, 0, 0},
    {"4k3/8/8/4P3/8/8/8/N3K3 w - - 0 1", -FULL, FULL, "end game (normal)", 0, 0, 1},
    {"4k3/pp6/8/8/8/8/PP6/N3K3 w - - 0 1", -FULL, FULL, "end game (normal)", 0, 0, 1},
    {"4k3/8/8/8/8/8/8/RQ2K3 w - - 0 1", -FULL, FULL, "bare king", 0, 0, 0},
    {"4k3/8/8/8/8/8/8/RRQ1K3 w - - 0 1", -FULL, FULL, "middle game", 0, 0, 1},   // 2030 > 1700
};

TEST_F(Eval, EveryPathMovesItsCounters) {
  for (const PathCase& c : path_cases) {
    ASSERT_EQ(set_up_unchecked(c.fen), 1) << c.fen;
    const Counters before = counters();
    evaluate(c.alpha, c.beta);
    const Counters after = counters();
    EXPECT_STREQ(last_eval_path, c.path) << c.fen;
    EXPECT_EQ(after.lazy - before.lazy, static_cast<uint64_t>(c.lazy)) << c.fen;
    EXPECT_EQ(after.hash - before.hash, static_cast<uint64_t>(c.hash)) << c.fen;
    EXPECT_EQ(after.full - before.full, static_cast<uint64_t>(c.full)) << c.fen;
  }
}

TEST_F(Eval, CacheAnswersTheSamePositionAndSide) {
  const char* fens[] = {START_W, "3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", "1k6/8/8/P7/8/8/8/K2B4 b - - 0 1",
                        "4k3/pp6/8/8/8/8/PP6/N3K3 w - - 0 1"};
  for (const char* fen : fens) {
    const int first = eval_fen(fen);
    const Counters before = counters();
    EXPECT_EQ(evaluate(first - 100, first + 100), first) << fen;
    EXPECT_STREQ(last_eval_path, "cache");
    EXPECT_EQ(stat_eval_hash - before.hash, 1u);
    EXPECT_EQ(stat_eval_full, before.full);
    EXPECT_TRUE(eval_cache_dirty);
  }
}

TEST_F(Eval, KingAndPawnScoreIsNotStored) {
  eval_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  const Counters before = counters();
  evaluate(-FULL, FULL);
  EXPECT_STREQ(last_eval_path, "king and pawn");
  EXPECT_EQ(stat_eval_hash, before.hash);
}

TEST_F(Eval, CacheSlotOfTheOtherSideIsAMiss) {
  const int score = eval_fen(START_W);
  EvalCacheEntry& slot = eval_cache[hash_key % eval_cache_entries];
  EXPECT_EQ(slot.key, hash_key);
  EXPECT_EQ(slot.score, score);
  EXPECT_EQ(slot.side, WHITE);
  slot.side = BLACK;
  slot.score = 777;
  const Counters before = counters();
  EXPECT_EQ(evaluate(-FULL, FULL), 12);
  EXPECT_EQ(stat_eval_hash, before.hash);
  EXPECT_EQ(stat_eval_full, before.full + 1);
  slot.score = EVAL_CACHE_EMPTY;  // a matching slot holding the empty mark is a miss too
  evaluate(-FULL, FULL);
  EXPECT_EQ(stat_eval_full, before.full + 2);
}

TEST_F(Eval, WithoutCacheNothingIsStored) {
  set_up_unchecked(START_W);
  EvalCacheEntry* saved = eval_cache;
  eval_cache = nullptr;
  EXPECT_EQ(evaluate(-FULL, FULL), 12);
  EXPECT_EQ(evaluate(-FULL, FULL), 12);
  EXPECT_STREQ(last_eval_path, "middle game");
  eval_cache = saved;
}

TEST_F(Eval, FiftyMoveScaling) {
  struct Case { int clock, score, expected; };
  const Case cases[] = {{90, 200, 110}, {90, -200, -110}, {80, 200, 200}, {81, 200, 200},
                        {99, 200, 20},  {99, -7, 0},      {100, 200, 200}, {2, -50, -50}};
  for (const Case& c : cases) {
    fifty_clock = c.clock;
    EXPECT_EQ(finish_evaluation(c.score), c.expected) << c.clock << " " << c.score;
  }
  // Through the driver: an end-game score at clock 90.
  const char* fen = "4k3/pp6/8/8/8/8/PP6/N3K3 w - - 0 1";
  const int plain = eval_fen(fen);
  set_up_unchecked(fen);
  fifty_clock = 90;
  EXPECT_EQ(evaluate(-FULL, FULL), 11 * plain / 20);
}

// ---------------------------------------------------------------------------
// Development.

TEST_F(Eval, DevelopmentTerms) {
  struct Case { const char* fen; int white, black, white_count; };
  const Case cases[] = {
      {START_W, -65, -65, 0},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", -55, -65, 0},
      // Castled behind f2 g3 h2 with the bishop on g2: cover 16, castling 20, all units out.
      {"4k3/5ppp/8/8/8/6P1/5PBP/6K1 w - - 0 1", 36, 20, 5},
      // Bishop b2 jammed by d4 and e5 (Black's e5 is a centre pawn), or by c5 alone.
      {"4k3/8/8/4p3/3p4/8/1B6/4K3 w - - 0 1", -20 + 20, 20 + 10, 5},
      {"4k3/8/8/2p5/8/8/1B6/4K3 w - - 0 1", -20 + 20, 20, 5},
      // Cover from c2 with the king in the centre (+ 8), two pawns down with equal pieces.
      {"4kb2/pppp4/8/8/8/8/PBP5/4K3 w - - 0 1", 8 + 20 - 40, 20 - 5, 5},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set_up_unchecked(c.fen), 1) << c.fen;
    EXPECT_EQ(development_term<WHITE>(eval_scratch), c.white) << c.fen;
    EXPECT_EQ(development_term<BLACK>(eval_scratch), c.black) << c.fen;
    EXPECT_EQ(eval_scratch.white.development, c.white_count) << c.fen;
  }
}

TEST_F(Eval, NoDevelopmentWhenNobodyIsBig) {
  // Queen, rook and bishop each (1840): a middle game without the term.
  eval_fen("4k3/pppp4/2bqr3/8/8/2BQR3/PPPP4/4K3 w - - 0 1");
  EXPECT_STREQ(last_eval_path, "middle game");
  EXPECT_EQ(eval_scratch.white.development, 6);
  EXPECT_EQ(eval_scratch.black.development, 6);
  // Queen and bishop against rook with pawns: the queen-and-minor middle game.
  eval_fen("4k3/pppp4/4r3/8/8/2BQ4/PPPP4/4K3 w - - 0 1");
  EXPECT_STREQ(last_eval_path, "middle game");
  EXPECT_EQ(eval_scratch.white.development, 6);
}

TEST_F(Eval, BlackPieceSquareValuesAreMirrored) {
  EXPECT_EQ(pst_mg[colour_index(BLACK)][PST_QUEEN][D8], -5);
  EXPECT_EQ(pst_mg[colour_index(BLACK)][PST_QUEEN][D8], pst_mg[colour_index(WHITE)][PST_QUEEN][D1]);
  EXPECT_EQ(pst_mg[colour_index(WHITE)][PST_BISHOP][H4], -15);
  EXPECT_EQ(pst_mg[colour_index(WHITE)][PST_BISHOP][A4], -10);
  EXPECT_EQ(pst_mg[colour_index(BLACK)][PST_BISHOP][H5], -15);
  EXPECT_EQ(pst_pawn[colour_index(BLACK)][E5], 25);
  EXPECT_EQ(pst_eg[colour_index(BLACK)][PST_KING][E8], -5);
  for (int sq = 0; sq < 120; sq++) {
    if (!on_board(sq)) {
      EXPECT_EQ(pst_mg[1][PST_KNIGHT][sq], 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Middle-game piece terms and mobility.

TEST_F(Eval, InitialKnightsAndSliders) {
  eval_fen(START_W);
  // Knight b1: square table -20, two free targets, centre weight 2 (c3), tropism 0.
  EXPECT_EQ(pst_mg[1][PST_KNIGHT][B1] + knight_mobility_term<WHITE>(eval_scratch, B1, false) +
                weights.piece_tropism[square_distance[B1][black_king_sq]],
            -18);
  EXPECT_EQ(pst_mg[0][PST_KNIGHT][G8] + knight_mobility_term<BLACK>(eval_scratch, G8, false), -18);
  EXPECT_EQ(bishop_mobility<WHITE>(C1), -44);
  EXPECT_EQ(bishop_mobility<BLACK>(C8), -44);
  eval_scratch.endgame = 0;
  EXPECT_EQ(rook_mobility<WHITE>(eval_scratch, A1), -16);
  EXPECT_EQ(rook_mobility<BLACK>(eval_scratch, H8), -16);
  eval_scratch.endgame = 1;
  EXPECT_EQ(rook_mobility<WHITE>(eval_scratch, A1), -32);
  eval_scratch.endgame = 0;
}

struct SquareCase {
  const char* fen;
  int sq;
  int expected;
};

TEST_F(Eval, TrappedBishops) {
  const SquareCase cases[] = {
      {"6k1/8/6p1/8/8/8/8/4K2B w - - 0 1", 0, 0},
      {"6k1/7B/6p1/8/8/8/8/4K3 w - - 0 1", H7, -150},
      {"6k1/8/B7/1p6/8/8/8/4K3 w - - 0 1", A6, -50},
      {"4k3/8/8/8/1P6/b7/8/4K3 w - - 0 1", A3, -50},   // Black's a3 with a white pawn on b4
      {"4k3/8/8/8/8/6P1/7b/4K3 w - - 0 1", H2, -150},
      {"6k1/5p2/8/8/8/8/8/4K1B1 w - - 0 1", G1, 0},
  };
  for (const SquareCase& c : cases) {
    ASSERT_EQ(set_up_unchecked(c.fen), 1);
    if (c.sq == 0) {
      continue;
    }
    const int got = board[c.sq] > 0 ? trapped_bishop_penalty<WHITE>(c.sq) : trapped_bishop_penalty<BLACK>(c.sq);
    EXPECT_EQ(got, c.expected) << c.fen;
  }
}

TEST_F(Eval, TrappedBishopGetsNothingMore) {
  // h7 with g6, also attacked by the g6 pawn: -150 - 8 and no table or mobility.
  setup_terms("6k1/7B/6p1/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(middlegame_pieces<WHITE>(eval_scratch), pst_mg[1][PST_KING][E1] - 150);
  // a6 with b5, attacked by a b7 pawn as well: -50 - 8.
  setup_terms("6k1/1p6/B7/1p6/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(middlegame_pieces<WHITE>(eval_scratch), pst_mg[1][PST_KING][E1] - 50 - 8);
}

TEST_F(Eval, RookSeventhAndFiles) {
  struct Case { const char* fen; int sq; bool seventh; int file_bonus; };
  const Case cases[] = {
      {"6k1/3R4/8/8/8/8/8/4K3 w - - 0 1", D7, true, 16},          // open d-file, three files from g8
      {"8/3R2kp/8/8/8/8/8/4K3 w - - 0 1", D7, false, 16},         // h7 is not looked at
      {"8/p2R2k1/8/8/8/8/8/4K3 w - - 0 1", D7, true, 16},
      {"6k1/8/8/8/8/8/8/4RK2 w - - 0 1", E1, false, 16},          // open e-file, two files from g8
      {"6k1/8/8/8/8/8/8/4KR2 w - - 0 1", F1, false, 8 + 16},      // open f-file beside g8
      {"6k1/5p2/8/8/8/8/8/4KR2 w - - 0 1", F1, false, 8 + 8},     // half-open
      {"6k1/8/8/8/8/8/5P2/4KR2 w - - 0 1", F1, false, 0},         // own pawn on the file
      {"q5k1/8/8/8/8/8/8/R3K3 w - - 0 1", A1, false, 8 + 16},     // the enemy queen's file
      {"4k3/8/8/8/8/8/3r4/4K3 b - - 0 1", D2, true, 8 + 16},      // Black's seventh is rank 2
  };
  for (const Case& c : cases) {
    setup_terms(c.fen);
    const bool white = board[c.sq] > 0;
    EXPECT_EQ(white ? rook_seventh<WHITE>(c.sq) : rook_seventh<BLACK>(c.sq), c.seventh) << c.fen;
    const int bonus = white ? rook_file_bonus<WHITE>(eval_scratch, c.sq) : rook_file_bonus<BLACK>(eval_scratch, c.sq);
    EXPECT_EQ(bonus, c.file_bonus) << c.fen;
  }
}

TEST_F(Eval, RookShutInByTheUncastledKing) {
  // King g1 and rook h1 without castling: -80 and nothing else for the rook.
  setup_terms("r3k3/pppp4/8/8/8/8/PPPP4/6KR w K - 0 1");
  eval_scratch.white.development = 3;
  int rook_only = middlegame_pieces<WHITE>(eval_scratch);
  for (int i = 0; i < white_piece_list_count; i++) {
    const int s = white_piece_list[i];
    if (board[s] == PAWN) rook_only -= pawn_term_mg<WHITE>(s);
    if (board[s] == KING) rook_only -= pst_mg[1][PST_KING][s];
  }
  EXPECT_EQ(rook_only, -80);
}

TEST_F(Eval, EarlyQueenDependsOnDevelopment) {
  // White queen d3 with the minor pieces at home: development 0 (queen penalty),
  // then 3 units out (no penalty).
  // No white rooks, so only the queen reads the count.
  const char* home = "rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/1NB1KBN1 w kq - 0 1";
  const char* out = "rnbqkbnr/pppppppp/8/8/8/2NQ1N2/PPPPPPPP/R1B1KB1R w KQkq - 0 1";
  eval_fen(home);
  ASSERT_EQ(eval_scratch.white.development, 1);  // lost castling counts as castled after set-up
  eval_scratch.white.development = 2;
  eval_scratch.white.knights = eval_scratch.white.bishops = eval_scratch.white.rooks = eval_scratch.white.queens = 0;
  const int q_home = middlegame_pieces<WHITE>(eval_scratch);
  eval_scratch.white.development = 3;
  eval_scratch.white.knights = eval_scratch.white.bishops = eval_scratch.white.rooks = eval_scratch.white.queens = 0;
  EXPECT_EQ(middlegame_pieces<WHITE>(eval_scratch) - q_home, 20);
  eval_fen(out);
  EXPECT_EQ(eval_scratch.white.development, 2);
}

TEST_F(Eval, KnightOutposts) {
  const SquareCase cases[] = {
      {"4k3/8/8/4N3/3P1P2/8/8/4K3 w - - 0 1", E5, 32},
      {"4k3/8/8/4N3/3P4/8/8/4K3 w - - 0 1", E5, 16},
      {"4k3/3p4/8/4N3/3P1P2/8/8/4K3 w - - 0 1", E5, 0},     // the d7 pawn can still drive it away
      {"4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", 0, 0},
      {"4k3/8/2p1p3/3n4/8/8/8/4K3 b - - 0 1", D5, 20},     // Black's d5 is White's d4: 10 a pawn
  };
  for (const SquareCase& c : cases) {
    ASSERT_EQ(set_up_unchecked(c.fen), 1) << c.fen;
    if (c.sq == 0) continue;
    setup_terms(c.fen);
    const int got = board[c.sq] > 0 ? knight_outpost_bonus<WHITE>(c.sq) : knight_outpost_bonus<BLACK>(c.sq);
    EXPECT_EQ(got, c.expected) << c.fen;
  }
}

TEST_F(Eval, QueenMobility) {
  // A black queen on d5 of an empty board counts what a white one on d4 counts.
  setup_terms("1K6/7k/8/8/3Q4/8/8/8 w - - 0 1");
  const int white_d4 = queen_mobility<WHITE>(eval_scratch, D4);
  EXPECT_EQ(white_d4, 28 + weights.queen_mobility_mg[27]);
  setup_terms("8/8/8/3q4/8/8/7K/1k6 w - - 0 1");
  EXPECT_EQ(queen_mobility<BLACK>(eval_scratch, D5), white_d4);
  // The own seventh rank starts the weight at 10: a white queen on d7 scores
  // 10 more than a black one there, a black queen on d2 10 more than a white one.
  setup_terms("k7/3Q4/8/8/8/8/8/7K w - - 0 1");
  const int white_d7 = queen_mobility<WHITE>(eval_scratch, D7);
  setup_terms("k7/3q4/8/8/8/8/8/7K w - - 0 1");
  EXPECT_EQ(white_d7 - queen_mobility<BLACK>(eval_scratch, D7), 10);
  setup_terms("k7/8/8/8/8/8/3q4/7K w - - 0 1");
  const int black_d2 = queen_mobility<BLACK>(eval_scratch, D2);
  setup_terms("k7/8/8/8/8/8/3Q4/7K w - - 0 1");
  EXPECT_EQ(black_d2 - queen_mobility<WHITE>(eval_scratch, D2), 10);
  // Next to an enemy pawn nothing is counted; next to an enemy knight one.
  setup_terms("k7/8/8/8/8/8/1p6/Q6K w - - 0 1");
  const int by_pawn = queen_mobility<WHITE>(eval_scratch, A1);
  setup_terms("k7/8/8/8/8/8/1n6/Q6K w - - 0 1");
  EXPECT_EQ(queen_mobility<WHITE>(eval_scratch, A1), by_pawn - weights.queen_mobility_mg[13] + weights.queen_mobility_mg[14]);
}

TEST_F(Eval, BishopBlockedByOwnCentrePawn) {
  // Bishop c2: the +11 ray passes d3 (weight 2) and ends on e4, blocked by e5:
  // 4 - 8 - 8. The +9 ray reaches b3, a4 (own half, nothing to pay); the
  // backward rays d1 and b1 are free.
  setup_terms("7k/8/8/4p3/4P3/8/2B5/K7 w - - 0 1");
  EXPECT_EQ(bishop_mobility<WHITE>(C2), 2 + 4 - 8 - 8 + weights.bishop_mobility[5]);
}

TEST_F(Eval, BadBishop) {
  // One dark bishop, pawns d4, e5, c5 all on dark squares: 3, so 12 in the middle game.
  setup_terms("4k3/8/8/2P1P3/3P4/8/8/2B1K3 w - - 0 1");
  middlegame_pieces<WHITE>(eval_scratch);
  EXPECT_EQ(eval_scratch.white.bishop_colour, 1);
  EXPECT_EQ(bad_bishop_count<WHITE>(eval_scratch), 3);
}

// ---------------------------------------------------------------------------
// King shelter and king attack.

TEST_F(Eval, WhiteShelter) {
  struct Plain { const char* fen; int expected; };
  const Plain plain[] = {
      {"rnbqrbkn/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 w - - 0 1", 10},
      {"rnbqrbkn/pppppppp/8/8/8/7P/PPPPPPP1/RNBQ1RK1 w - - 0 1", -2},
      {"rnbqrbkn/pppppppp/8/8/8/6P1/PPPPPPBP/RNBQ1RK1 w - - 0 1", 22},
      // No g-pawn of either colour: f2, h2 give S = -14 + 4 = -10, and the
      // g-file costs 24 without a look at the f- and h-files.
      {"rnbqrbkn/pppppp1p/8/8/8/8/PPPPPP1P/RNBQ1RK1 w - - 0 1", -10 - 24},
      {"rnbqrbkn/pppppppp/8/8/8/8/PPPPPPPP/RNBQK1R1 w - - 0 1", 0},
      {"rnbqrbkn/pppppppp/8/8/8/8/PPPPPPPP/RNBQRK2 w - - 0 1", 0},
      // Black king b8, white king g1 (d = 5): black pawns on g4 and h3 cost 24 + 32.
      {"rknbqrbn/pppppp2/8/8/6p1/7p/PPPPPPPP/RNBQ1RK1 w - - 0 1", 10 - 24 - 32},
      // Neighbouring kings: a black pawn on h3 costs 8, on g4 4.
      {"rnbqrbkn/pppppp2/8/8/6p1/7p/PPPPPPPP/RNBQ1RK1 w - - 0 1", 10 - 8 - 4},
  };
  for (const Plain& c : plain) {
    setup_terms(c.fen);
    ASSERT_EQ(eval_scratch.black.npm, 3330) << c.fen;
    EXPECT_EQ(king_shelter<WHITE>(eval_scratch), c.expected) << c.fen;
  }
  setup_terms(plain[0].fen);
  eval_scratch.black.npm = 1665;
  EXPECT_EQ(king_shelter<WHITE>(eval_scratch), 5);
  setup_terms(plain[1].fen);
  eval_scratch.black.npm = 3000;
  EXPECT_EQ(king_shelter<WHITE>(eval_scratch), -2 * 3000 / 3330);
}

TEST_F(Eval, BlackShelterDiffersFromWhite) {
  struct Plain { const char* fen; int expected; };
  const Plain plain[] = {
      // Black king f8 behind f7 g7 h7 is a king-side king: 10.
      {"rnbqrk1n/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 10},
      {"rnbqrk1n/pppppppp/8/8/8/8/PPPPPPPP/RNBQRBNK w - - 0 1", 10},
      {"rnbq1k1r/ppppp1pp/8/8/8/8/PPPPP1PP/RNBQRBNK w - - 0 1", 0 - 24},  // no f7: S 0, f-file open
      // Neighbouring kings: every white pawn on g6, g5, h6, h5 counts.
      {"rnbqrbkn/pppppppp/6PP/6PP/8/8/PPPP4/RNBQRBKN w - - 0 1", 10 - 8 - 4 - 8 - 4},
      // Black king b8, white king g1: a white pawn on b5 costs 24, on a4 12.
      {"rknbqrbn/pppppppp/8/1P6/P7/8/2PPPPPP/RNBQRBKN w - - 0 1", 10 - 24 - 12},
      // The queen side storm of Black uses the king-side values: c6 18.
      {"rknbqrbn/pp1ppppp/2P5/8/8/8/PP1PPPPP/RNBQRBKN w - - 0 1", -4 + 4 - 18},  // no c7: v -4, a7 +4
  };
  for (const Plain& c : plain) {
    setup_terms(c.fen);
    ASSERT_EQ(eval_scratch.white.npm, 3330) << c.fen;
    EXPECT_EQ(king_shelter<BLACK>(eval_scratch), c.expected) << c.fen;
  }
}


TEST_F(Eval, KingAttack) {
  // Queen h5 reaches f7 and h7 (2 squares, 3 units), knight g5 f7 and h7 (2):
  // danger 5 from two attackers, 56 for White.
  eval_fen("rn4k1/5ppp/8/6NQ/8/8/5PPP/3R2K1 w - - 0 1");
  EXPECT_STREQ(last_eval_path, "middle game");
  EXPECT_EQ(eval_scratch.white.attackers, 2);
  EXPECT_EQ(eval_scratch.black.king_danger, 5);
  EXPECT_EQ(king_attack_score<WHITE>(eval_scratch), 56);
  // The knight out of reach: one attacker and no bonus at all.
  eval_fen("rn4k1/5ppp/8/7Q/8/8/5PPP/N2R2K1 w - - 0 1");
  EXPECT_EQ(eval_scratch.white.attackers, 1);
  EXPECT_EQ(eval_scratch.black.king_danger, 3);
  EXPECT_EQ(king_attack_score<WHITE>(eval_scratch), 0);
  // A queen ray that runs into the king counts the king's square: the g-file
  // is open up to g8 (g7 and g8 in the zone, one more unit for the queen).
  eval_fen("rn4k1/5p1p/8/8/8/8/5P1P/N2R1KQ1 w - - 0 1");
  EXPECT_EQ(eval_scratch.white.attackers, 1);
  EXPECT_EQ(eval_scratch.black.king_danger, 2 + 1);
}

TEST_F(Eval, KingAttackIndexStaysInTheTable) {
  eval_fen("rn4k1/5ppp/8/6NQ/8/8/5PPP/3R2K1 w - - 0 1");
  for (int danger : {25, 26, 31, 32, 40, 1000}) {
    eval_scratch.black.king_danger = danger;
    eval_scratch.white.attackers = 3;
    const int index = danger > 31 ? 31 : danger;
    EXPECT_EQ(king_attack_score<WHITE>(eval_scratch), weights.king_attack_weight[index]) << danger;
  }
  EXPECT_EQ(weights.king_attack_weight[31], 0);
}

// ---------------------------------------------------------------------------
// Pawn structure.

TEST_F(Eval, MiddleGamePawnTerms) {
  const SquareCase cases[] = {
      // Lone e4, passed, isolated and open: pst 25 - 18 - 8 + 24.
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", E4, 25 - 2},
      // Doubled c2 and c3: c3 pays, c2 is not open (isolated both).
      {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", C3, -2 - 8 - 14 - 8 + 8},
      {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", C2, 5 - 14},
      // d2 with c5, e5 and a black d6: backward, not open.
      {"4k3/8/3p4/2P1P3/8/8/3P4/4K3 w - - 0 1", D2, -20 - 12},
      {"4k3/8/3p4/8/8/2P1P3/3P4/4K3 w - - 0 1", D2, -20},
      {"4k3/8/3p4/8/2P1P3/8/3P4/4K3 w - - 0 1", D2, -20},
      // d2, c3, e3, black e6 and no d-pawn: open, backward without exception.
      {"4k3/8/4p3/8/8/2P1P3/3P4/4K3 w - - 0 1", D2, -20 - 12 - 8},
      // Passed e6 supported from d5: connected 5, passed 86 + 24.
      {"4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1", E6, 16 + 5 + 86 + 24},
      // Rank 5, open and connected, not passed: the full candidate bonus.
      {"4k3/5p2/8/3PP3/8/8/8/4K3 w - - 0 1", E5, 16 + 5 + 30},
      // A black pawn on e5 mirrors a white one on e4.
      {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", E5, 25 - 2},
  };
  for (const SquareCase& c : cases) {
    setup_terms(c.fen);
    const int got = board[c.sq] > 0 ? pawn_term_mg<WHITE>(c.sq) : pawn_term_mg<BLACK>(c.sq);
    EXPECT_EQ(got, c.expected) << c.fen << " " << square_name(c.sq);
  }
}

// A set-up position may hold more than eight pawns of one colour: the
// pawn-count tables then read their last entry, in both phases.
TEST_F(Eval, PawnCountTablesEndAtEightPawns) {
  const int counts[][2] = {{0, 0}, {5, 5}, {8, 8}, {9, 8}, {15, 8}};
  for (const auto& c : counts) EXPECT_EQ(pawn_count_index(c[0]), c[1]) << c[0];
  struct Case { const char* fen; const char* mirrored; const char* path; };
  const Case cases[] = {
      {"4k3/8/PPPPPPPP/8/8/8/P7/N3K3 w - - 0 1", "n3k3/p7/8/8/8/pppppppp/8/4K3 b - - 0 1",
       "end game (normal)"},
      {"r3k3/pppp4/PPPPPPPP/8/8/8/P7/N2QK2R w - - 0 1", "n2qk2r/p7/8/8/8/pppppppp/PPPP4/R3K3 b - - 0 1",
       "middle game"},
  };
  for (const Case& c : cases) {
    const int score = eval_fen(c.fen);
    EXPECT_STREQ(last_eval_path, c.path) << c.fen;
    EXPECT_EQ(eval_fen(c.mirrored), score) << c.mirrored;
  }
}

TEST_F(Eval, UnstoppablePasser) {
  // Black without pieces, White to move, a5 needs 3 moves, the h8 king 7.
  eval_fen("7k/8/8/P7/8/8/8/KN6 w - - 0 1");
  EXPECT_STREQ(last_eval_path, "end game (normal)");
  EXPECT_EQ(eval_scratch.white.unstoppable_moves, 3);
  EXPECT_EQ(eval_scratch.black.unstoppable_moves, 8);
  // Black to move: the king is one move nearer, still too slow (4 < 7).
  eval_fen("7k/8/8/P7/8/8/8/KN6 b - - 0 1");
  EXPECT_EQ(eval_scratch.white.unstoppable_moves, 4);
  // A black knight: no race at all.
  eval_fen("6nk/8/8/P7/8/8/8/KN6 w - - 0 1");
  EXPECT_EQ(eval_scratch.white.unstoppable_moves, 8);
  // From rank 2 with both squares free the double step saves a move.
  eval_fen("k7/8/8/8/8/8/7P/KN6 w - - 0 1");
  EXPECT_EQ(eval_scratch.white.unstoppable_moves, 5);
}

}  // namespace
}  // namespace zq
