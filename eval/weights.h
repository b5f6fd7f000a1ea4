// The evaluation's weights: every number the terms add, the thresholds that
// choose between them and the lazy-exit margins, in one struct, with one row
// per weight or table naming it for the weights files and the tuner.
//
// The defaults below are the classic set. Square tables are int[120] over
// the mailbox (a1 = 21 .. h8 = 98), written as a board seen from White, rank
// 8 on top; tables "by file" are indexed 1..8, "by relative rank" 1..7, with
// 0 in the entries around them.
#pragma once

#include <cstddef>
#include <string>

#include "core/style.h"

namespace zq {

// clang-format off
#define ZQ_EDGE 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
#define ZQ_ROW(a, b, c, d, e, f, g, h) 0, a, b, c, d, e, f, g, h, 0
#define ZQ_BOARD(r8, r7, r6, r5, r4, r3, r2, r1) {ZQ_EDGE, ZQ_EDGE, r1, r2, r3, r4, r5, r6, r7, r8, ZQ_EDGE, ZQ_EDGE}
#define ZQ_SAME_ROW(v) ZQ_ROW(v, v, v, v, v, v, v, v)

struct EvalWeights {
  // Material, pawn to queen: the incremental tallies keep the classic values,
  // and the evaluation adds the difference of a set that changes them.
  int material[5] = {100, 320, 330, 520, 990};

  // Phase and lazy exit.
  int big_material = 2169;        // non-pawn material above this makes a side big
  int endgame_material = 1700;    // both sides at most this: end game
  int lazy_margin = 520;          // lazy margin, except middle games with both sides big
  int lazy_margin_big = 350;      // lazy margin of a middle game with both sides big

  // Piece-square sources, White's view; h4 is -15 where a4 is -10.
  int knight_square[120] = ZQ_BOARD(
      ZQ_ROW(-140, -40, -20, -20, -20, -20, -40, -140),
      ZQ_ROW(-40, -20, 0, 5, 5, 0, -20, -40),
      ZQ_ROW(-15, 0, 5, 10, 10, 5, 0, -15),
      ZQ_ROW(-15, -5, 10, 15, 15, 10, -5, -15),
      ZQ_ROW(-10, -5, 10, 15, 15, 10, -5, -10),
      ZQ_ROW(-10, -5, 5, 5, 5, 5, -5, -10),
      ZQ_ROW(-20, -5, -5, -5, -5, -5, -5, -20),
      ZQ_ROW(-40, -20, -10, -10, -10, -10, -20, -40));
  int bishop_square[120] = ZQ_BOARD(
      ZQ_ROW(-15, -10, -10, -10, -10, -10, -10, -15),
      ZQ_ROW(-10, -10, -5, -5, -5, -5, -10, -10),
      ZQ_ROW(-10, -5, 5, 0, 0, 5, -5, -10),
      ZQ_ROW(-10, -2, 0, 10, 10, 0, -2, -10),
      ZQ_ROW(-10, -2, 0, 10, 10, 0, -2, -15),
      ZQ_ROW(-10, -5, 5, 0, 0, 5, -5, -10),
      ZQ_ROW(-5, 10, -5, -5, -5, -5, 10, -5),
      ZQ_ROW(-10, -10, -10, -10, -10, -10, -10, -10));
#define ZQ_ROOK_ROW ZQ_ROW(-5, -2, 0, 4, 4, 0, -2, -5)
  int rook_square[120] = ZQ_BOARD(ZQ_ROOK_ROW, ZQ_ROOK_ROW, ZQ_ROOK_ROW, ZQ_ROOK_ROW, ZQ_ROOK_ROW, ZQ_ROOK_ROW,
                                  ZQ_ROOK_ROW, ZQ_ROOK_ROW);
#undef ZQ_ROOK_ROW
#define ZQ_RING_ROW ZQ_ROW(-5, 0, 0, 0, 0, 0, 0, -5)
  int queen_square_mg[120] = ZQ_BOARD(ZQ_SAME_ROW(-5), ZQ_RING_ROW, ZQ_RING_ROW, ZQ_RING_ROW, ZQ_RING_ROW,
                                      ZQ_RING_ROW, ZQ_RING_ROW, ZQ_SAME_ROW(-5));
#undef ZQ_RING_ROW
  int queen_square_eg[120] = ZQ_BOARD(
      ZQ_ROW(-30, -20, -10, -8, -8, -10, -20, -30),
      ZQ_ROW(-20, -8, -4, 0, 0, -4, -8, -20),
      ZQ_ROW(-10, 0, 0, 0, 0, 0, 0, -10),
      ZQ_ROW(-8, 0, 0, 0, 0, 0, 0, -8),
      ZQ_ROW(-8, 0, 0, 0, 0, 0, 0, -8),
      ZQ_ROW(-10, -4, 0, 4, 4, 0, -4, -10),
      ZQ_ROW(-20, -8, -4, 0, 0, -4, -8, -20),
      ZQ_ROW(-30, -20, -10, -8, -8, -10, -20, -30));
  int king_square_mg[120] = ZQ_BOARD(
      ZQ_SAME_ROW(-80),
      ZQ_SAME_ROW(-80),
      ZQ_SAME_ROW(-80),
      ZQ_ROW(-30, -20, -40, -60, -60, -40, -20, -30),
      ZQ_ROW(-10, -5, -20, -40, -40, -20, -5, -10),
      ZQ_ROW(10, 10, 0, -20, -20, 0, 10, 10),
      ZQ_ROW(10, 20, 0, 0, 0, 0, 20, 10),
      ZQ_ROW(30, 40, 0, 0, 10, 0, 50, 40));
  int king_square_eg[120] = ZQ_BOARD(
      ZQ_ROW(-30, -20, -10, -5, -5, -10, -20, -30),
      ZQ_ROW(-20, -10, 0, 10, 10, 0, -10, -20),
      ZQ_ROW(-10, 0, 10, 20, 20, 10, 0, -10),
      ZQ_ROW(0, 10, 20, 30, 30, 20, 10, 0),
      ZQ_ROW(0, 10, 20, 30, 30, 20, 10, 0),
      ZQ_ROW(-10, 0, 10, 20, 20, 10, 0, -10),
      ZQ_ROW(-20, -10, 0, 10, 10, 0, -10, -20),
      ZQ_ROW(-30, -20, -10, -5, -5, -10, -20, -30));
  int pawn_square[120] = ZQ_BOARD(
      ZQ_SAME_ROW(0),
      ZQ_ROW(4, 4, 12, 16, 16, 12, 4, 4),
      ZQ_ROW(4, 4, 12, 16, 16, 12, 4, 4),
      ZQ_ROW(2, 2, 12, 16, 16, 12, 2, 2),
      ZQ_ROW(0, 0, 0, 25, 25, 0, 0, 0),
      ZQ_ROW(-2, -2, -2, 10, 10, -2, -2, -2),
      ZQ_ROW(5, 5, 5, -20, -20, 5, 5, 5),
      ZQ_SAME_ROW(0));

  // Development.
  int development_penalty[8] = {0, -5, -20, -35, -50, -65, -80, -100};  // [undeveloped units 0..5]
  int blocked_centre_pawn = 20;   // d2 or e2 pawn with a man in front of it
  int blocked_c_pawn = 20;        // d4, c2 and a knight on c3
  int fianchetto_blocked = 10;    // the bishop's long diagonal shut by its own pawn
  int fianchetto[2] = {8, 16};    // the fianchetto, and with the king castled behind it
  int fianchetto_opposed = 20;    // enemy pawns on the long diagonal
  int castled = 20;
  int centre_pawn = 10;           // a pawn on d4 or e4
  int pawn_down_development = 40; // a pawn down with as many pieces

  // Piece terms.
  int knight_mobility[9] = {-16, -8, 0, 4, 8, 16, 24, 26, 28};  // [counted knight targets]
  int piece_tropism[8] = {0, 5, 15, 10, 5, 0, 0, 0};            // [distance to the enemy king]: N, B, R
  int queen_tropism[8] = {0, 0, 20, 20, 15, 5, 0, 0};           // [distance to the enemy king]
  int knight_outpost[120] = ZQ_BOARD(
      ZQ_SAME_ROW(0),
      ZQ_SAME_ROW(0),
      ZQ_ROW(0, 4, 10, 16, 16, 10, 4, 0),
      ZQ_ROW(0, 4, 8, 16, 16, 8, 4, 0),
      ZQ_ROW(0, 0, 8, 10, 10, 8, 0, 0),
      ZQ_SAME_ROW(0),
      ZQ_SAME_ROW(0),
      ZQ_SAME_ROW(0));                                          // [square, White's view]: per defending pawn
  int knight_pawn_adjust[9] = {-30, -24, -18, -12, -6, 0, 6, 12, 18};  // [own pawn count]: per knight
  int rook_pawn_adjust[9] = {60, 48, 36, 24, 12, 0, -12, -24, -36};    // [own pawn count]: per rook
  int trapped_bishop[2] = {50, 150};  // shut in on a6/h6, on a7/b8/h7/g8
  int rook_file[3] = {8, 16, 8};      // pawnless file: next to the king or on the queen's file, open, half open
  int uncastled_king = 20;            // king moved, or both rooks, without castling
  int trapped_rook = 80;              // rook shut in by the uncastled king
  int early_queen = 20;               // queen out before two units are developed
  int queen_hit_mg = 24, rook_hit_mg = 12, bishop_hit_mg = 8, knight_hit_mg = 8;  // attacked by a pawn
  int queen_hit_eg = 24, rook_hit_eg = 12, bishop_hit_eg = 8, knight_hit_eg = 8;
  int queen_seventh_mg[2] = {8, 16};  // on the seventh rank; with the enemy king on the eighth
  int queen_seventh_eg[2] = {10, 20};
  int rook_seventh_mg = 16;
  int rook_seventh_eg = 32;
  int queen_seventh_mobility = 10;    // the queen's mobility weight starts here on the seventh rank

  // Slider mobility, by square count.
  int bishop_mobility[16] = {-20, -10, -5, 0, 10, 20, 30, 40, 50, 52, 54, 56, 58, 60, 60, 60};
  int rook_mobility_mg[16] = {-16, -8, -4, 0, 4, 8, 12, 14, 16, 18, 20, 22, 22, 22, 22, 22};
  int rook_mobility_eg[16] = {-32, -16, -8, 0, 8, 16, 24, 32, 36, 40, 44, 48, 52, 56, 56, 56};
  int queen_mobility_mg[32] = {-16, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 14, 14, 14, 16,
                               16, 16, 16, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
  // Count 8 holds 10, below the 16 of count 7.
  int queen_mobility_eg[32] = {-32, -16, -12, -6, 0, 4, 8, 16, 10, 24, 28, 28, 28, 28, 30, 30,
                               30, 30, 32, 32, 32, 32, 34, 34, 34, 34, 34, 34, 34, 34, 34, 34};

  // King safety.
  int king_attack_weight[32] = {0, 8, 13, 21, 34, 56, 90, 146, 200, 250, 300, 350, 400, 450, 500, 550,
                                600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 0, 0, 0, 0, 0, 0};
  // Shelter with the bishop's-file pawn at home: fianchetto on the king
  // side, on the queen side, then the knight's-file pawn at home, advanced,
  // gone.
  int shelter_home[5] = {22, 14, 6, -6, -14};
  int shelter_moved[5] = {12, 4, -4, -16, -24};  // the same with that pawn moved
  int shelter_advanced = 4;                      // added when the moved pawn stands one step ahead
  int shelter_rook_pawn[3] = {4, -8, -16};       // rook's-file pawn at home, advanced, gone
  int shelter_near_enemy[2] = {8, 4};            // enemy pawn on the third or fourth rank, kings on near files
  int storm_mild[9] = {16, 8, 4, 24, 16, 8, 24, 16, 8};    // [file: bishop's, knight's, rook's][rank 3, 4, 5]
  int storm_sharp[9] = {18, 12, 8, 32, 24, 12, 32, 24, 12};
  int open_king_file[2] = {24, 16};              // the king's file open, a neighbouring one
  int shelter_scale = 3330;                      // the shelter is scaled by the enemy's non-pawn material / this

  // Pawn structure, by file 1..8.
  int backward_mg[10] = {0, 10, 10, 10, 12, 12, 10, 10, 10, 0};
  int doubled_mg[10] = {0, 8, 8, 8, 10, 10, 8, 8, 8, 0};
  int isolated_mg[10] = {0, 12, 14, 14, 18, 18, 14, 14, 12, 0};
  int connected_mg[10] = {0, 4, 4, 4, 5, 5, 4, 4, 4, 0};
  int backward_eg[10] = {0, 8, 8, 8, 10, 10, 8, 8, 8, 0};
  int doubled_eg[10] = {0, 14, 15, 15, 16, 16, 15, 15, 14, 0};
  int isolated_eg[10] = {0, 10, 12, 12, 14, 14, 12, 12, 10, 0};
  int connected_eg[10] = {0, 2, 2, 2, 4, 4, 2, 2, 2, 0};
  int open_weak_pawn = 8;         // added to a backward or isolated pawn on a half-open file
  // Pawn structure, by relative rank 1..7.
  int passed_mg[9] = {0, 0, 0, 8, 24, 48, 86, 116, 0};
  int passed_eg[9] = {0, 0, 0, 16, 48, 96, 172, 232, 0};
  int candidate_mg[9] = {0, 0, 4, 6, 12, 30, 0, 0, 0};
  int candidate_eg[9] = {0, 0, 8, 12, 24, 60, 0, 0, 0};
  int connected_passer_mg = 4;    // per relative rank
  int connected_passer_eg = 8;    // per relative rank
  int free_passer[2] = {3, 6};    // per relative rank, stop square empty: alone, helped
  int king_proximity[8] = {50, 30, 15, 5, 0, 0, 0, 0};  // [king distance to the stop square]
  int unstoppable[2] = {600, 60}; // a passer the enemy king cannot catch: base, less per move

  // The middle game's sums.
  int lead_threshold_mg[3] = {520, 320, 190};  // non-pawn material lead
  int lead_bonus_mg[3] = {160, 80, 50};
  int minor_lead_mg = 50;         // two minor pieces more, material level
  int bishop_pair_mg = 40;
  int knight_pair_mg = -10;
  int rook_pair_mg = -16;
  int bad_bishop_mg = 4;          // per own pawn on the bishop's colour in the centre
  int queenless_pawn_mg = 10;     // per pawn with both queens off
  int ahead_threshold = 200;      // material lead from which the side ahead wants trades
  int trade_down_mg = 8;          // per piece on the board, charged to the side ahead
  int tempo_mg = 12;

  // The end game's sums.
  int pawn_eg = 14;
  int queen_eg = 32;
  int bad_bishop_eg = 6;
  int lead_threshold_eg[2] = {320, 190};
  int lead_bonus_eg[2] = {50, 20};
  int minor_lead_eg = 30;
  int pawn_ending_lead = 90;      // more pawns in a pawn ending
  int few_pawns[2] = {50, 100};   // one pawn left, none
  int bishop_pair_eg = 60;
  int trade_down_eg = 8;
  int opposition = 20;            // direct opposition with at most one piece each
  int tempo_eg = 8;
  int pawnless_scale = 4;         // pawnless endings with little material are divided by this
  int lone_pawn_scale = 4;        // one pawn against a piece that holds it
  int opposite_bishops_scale = 2; // the material balance with bishops of opposite colours

  // Ending scorers.
  int bare_king_table[120] = ZQ_BOARD(
      ZQ_ROW(0, 4, 8, 16, 16, 8, 4, 0),
      ZQ_ROW(8, 32, 40, 48, 48, 40, 32, 4),
      ZQ_ROW(8, 40, 56, 64, 64, 56, 40, 8),
      ZQ_ROW(16, 48, 64, 99, 99, 64, 48, 16),
      ZQ_ROW(16, 48, 64, 99, 99, 64, 48, 16),
      ZQ_ROW(8, 40, 56, 64, 64, 56, 40, 8),
      ZQ_ROW(4, 32, 40, 48, 48, 40, 32, 4),
      ZQ_ROW(0, 4, 8, 16, 16, 8, 4, 0));  // a7 is 8 where h7 is 4
  int kbnk_dark_table[120] = ZQ_BOARD(
      ZQ_ROW(200, 150, 100, 60, 30, 20, 10, 0),
      ZQ_ROW(150, 200, 150, 100, 60, 30, 20, 10),
      ZQ_ROW(100, 150, 200, 150, 100, 60, 30, 20),
      ZQ_ROW(60, 100, 150, 200, 150, 100, 60, 30),
      ZQ_ROW(30, 60, 100, 150, 200, 150, 100, 60),
      ZQ_ROW(20, 30, 60, 100, 150, 200, 150, 100),
      ZQ_ROW(10, 20, 30, 60, 100, 150, 200, 150),
      ZQ_ROW(0, 10, 20, 30, 60, 100, 150, 200));
  // The dark table mirrored from the a-file to the h-file: the lone king is
  // driven to a8 or h1. Every step toward those corners must pay, or the king
  // finds a square from which the search sees no progress.
  int kbnk_light_table[120] = ZQ_BOARD(
      ZQ_ROW(0, 10, 20, 30, 60, 100, 150, 200),
      ZQ_ROW(10, 20, 30, 60, 100, 150, 200, 150),
      ZQ_ROW(20, 30, 60, 100, 150, 200, 150, 100),
      ZQ_ROW(30, 60, 100, 150, 200, 150, 100, 60),
      ZQ_ROW(60, 100, 150, 200, 150, 100, 60, 30),
      ZQ_ROW(100, 150, 200, 150, 100, 60, 30, 20),
      ZQ_ROW(150, 200, 150, 100, 60, 30, 20, 10),
      ZQ_ROW(200, 150, 100, 60, 30, 20, 10, 0));
  int queen_chase_bonus[8] = {0, 0, 100, 80, 60, 40, 20, 10};  // [distance between the kings]
  int bare_king_score[2] = {10000, 12};      // pieces against a bare king: base, less per king distance
  int kbnk_score[2] = {990, 12};             // bishop and knight against the king
  int queen_rook_score = 600;                // queen against rook
  int rook_bishop_score[4] = {100, 6, 4, 10};  // rook against bishop: base, per king distance, per
                                               // distance of the lone king to the bishop, same colour
  int rook_knight_score[3] = {150, 10, 10};  // rook against knight: base, per knight distance, per king distance
  int queen_minor_score = 800;               // queen against a minor piece
  int bishop_pawn_score[2] = {400, 20};      // bishop and pawn against the king: base, per rank
  int queen_pawn_score[2] = {850, 20};       // queen against pawn: base, less per king distance
  int rook_pawn_score[2] = {16, 128};        // rook and pawn against rook: per defending king distance, base
  int bishop_pawn_bishop_score[4] = {5, 100, 20, 100};  // per king distance, base, per rank, held way
  int king_pawn_score[2] = {400, 20};        // king and pawn against king, won: base, per rank
  int rook_file_pawn_score[3] = {20, 100, 5};  // the same on a rook's file: per rank, base, per king distance
};
// clang-format on

#undef ZQ_SAME_ROW
#undef ZQ_BOARD
#undef ZQ_ROW
#undef ZQ_EDGE

extern EvalWeights weights;               // the set in force; set only between searches, then apply_weights
extern const EvalWeights classic_weights; // the built-in classic set
extern bool material_shifted;             // the set in force changes the material values

// One named weight or table of EvalWeights.
enum WeightShape { WEIGHT_LIST, WEIGHT_BOARD };
struct WeightRow {
  const char* name;
  size_t offset;     // byte offset of its first entry in EvalWeights
  int count;         // entries in the file; a board has 64, a8..h8 first, a1..h1 last
  WeightShape shape;
  int low, high;     // the range every entry must be in
};
extern const WeightRow weight_rows[];  // every weight, in the order the files print them
extern const int weight_row_count;     // rows of weight_rows

// Entry k (file order) of row r in the set.
int* weight_entry(EvalWeights& set, const WeightRow& r, int k);

// Builds what the terms read from the set in force (the piece-square
// tables of both colours, the material flag); after every change of weights.
void apply_weights();

// Reads a weights text ("name v1 v2 ..." a line, '#' comments) over the set:
// the names left out keep their values. On a bad line (unknown name, wrong
// count, not a number, out of range) the set is left as it was, *bad_line
// holds the line's number and *why the reason; returns false.
bool read_weights_text(const char* text, EvalWeights& set, int* bad_line, std::string* why);
// The set as a weights text, one row a line.
std::string weights_text(const EvalWeights& set);

// The set of a style: the classic set, or the strong style's tuned set
// compiled in (eval/strong_weights.inc).
const EvalWeights& style_weights(Style style);
// Puts in force the style's set with the weights text over it ("" for
// none) and builds the tables; on a refusal (as read_weights_text says) the
// set in force stays. The caller clears what was scored with the old set.
bool use_weights(Style style, const std::string& text, int* bad_line, std::string* why);

}  // namespace zq
