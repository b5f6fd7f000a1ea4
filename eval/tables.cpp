// The constant evaluation tables, and the start-up copies of the
// piece-square tables for both colours.
#include "eval/tables.h"

#include "core/init.h"
#include "core/position.h"

namespace zq {

// Square tables are written as a board seen from White, rank 8 on top; BOARD
// lays the eight rows out in mailbox order with the border around them.
#define EDGE 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
#define ROW(a, b, c, d, e, f, g, h) 0, a, b, c, d, e, f, g, h, 0
#define BOARD(r8, r7, r6, r5, r4, r3, r2, r1) {EDGE, EDGE, r1, r2, r3, r4, r5, r6, r7, r8, EDGE, EDGE}
#define SAME_ROW(v) ROW(v, v, v, v, v, v, v, v)

const int board_squares[64] = {
    21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38,
    41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 57, 58,
    61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 74, 75, 76, 77, 78,
    81, 82, 83, 84, 85, 86, 87, 88, 91, 92, 93, 94, 95, 96, 97, 98};

const int square_rank[120] = BOARD(SAME_ROW(8), SAME_ROW(7), SAME_ROW(6), SAME_ROW(5),
                                   SAME_ROW(4), SAME_ROW(3), SAME_ROW(2), SAME_ROW(1));

#define FILES ROW(1, 2, 3, 4, 5, 6, 7, 8)
const int square_file[120] = BOARD(FILES, FILES, FILES, FILES, FILES, FILES, FILES, FILES);
#undef FILES

#define DARK_ODD ROW(1, 0, 1, 0, 1, 0, 1, 0)
#define DARK_EVEN ROW(0, 1, 0, 1, 0, 1, 0, 1)
const int dark_square[120] = BOARD(DARK_EVEN, DARK_ODD, DARK_EVEN, DARK_ODD,
                                   DARK_EVEN, DARK_ODD, DARK_EVEN, DARK_ODD);
#undef DARK_ODD
#undef DARK_EVEN

const int centre_weight[120] = BOARD(
    ROW(0, 0, 0, 0, 0, 0, 0, 0),
    ROW(0, 0, 0, 0, 0, 0, 0, 0),
    ROW(0, 0, 2, 2, 2, 2, 0, 0),
    ROW(0, 0, 2, 4, 4, 2, 0, 0),
    ROW(0, 0, 2, 4, 4, 2, 0, 0),
    ROW(0, 0, 2, 2, 2, 2, 0, 0),
    ROW(0, 0, 0, 0, 0, 0, 0, 0),
    ROW(0, 0, 0, 0, 0, 0, 0, 0));

#define TO_RANK8 ROW(91, 92, 93, 94, 95, 96, 97, 98)
#define TO_RANK1 ROW(21, 22, 23, 24, 25, 26, 27, 28)
const int white_promotion_square[120] = BOARD(SAME_ROW(0), TO_RANK8, TO_RANK8, TO_RANK8,
                                              TO_RANK8, TO_RANK8, TO_RANK8, SAME_ROW(0));
const int black_promotion_square[120] = BOARD(SAME_ROW(0), TO_RANK1, TO_RANK1, TO_RANK1,
                                              TO_RANK1, TO_RANK1, TO_RANK1, SAME_ROW(0));
#undef TO_RANK8
#undef TO_RANK1

// ---------------------------------------------------------------------------
// Piece-square sources, White's view.
namespace {

const int knight_source[120] = BOARD(
    ROW(-140, -40, -20, -20, -20, -20, -40, -140),
    ROW(-40, -20, 0, 5, 5, 0, -20, -40),
    ROW(-15, 0, 5, 10, 10, 5, 0, -15),
    ROW(-15, -5, 10, 15, 15, 10, -5, -15),
    ROW(-10, -5, 10, 15, 15, 10, -5, -10),
    ROW(-10, -5, 5, 5, 5, 5, -5, -10),
    ROW(-20, -5, -5, -5, -5, -5, -5, -20),
    ROW(-40, -20, -10, -10, -10, -10, -20, -40));

// h4 is -15 where a4 is -10.
const int bishop_source[120] = BOARD(
    ROW(-15, -10, -10, -10, -10, -10, -10, -15),
    ROW(-10, -10, -5, -5, -5, -5, -10, -10),
    ROW(-10, -5, 5, 0, 0, 5, -5, -10),
    ROW(-10, -2, 0, 10, 10, 0, -2, -10),
    ROW(-10, -2, 0, 10, 10, 0, -2, -15),
    ROW(-10, -5, 5, 0, 0, 5, -5, -10),
    ROW(-5, 10, -5, -5, -5, -5, 10, -5),
    ROW(-10, -10, -10, -10, -10, -10, -10, -10));

#define ROOK_ROW ROW(-5, -2, 0, 4, 4, 0, -2, -5)
const int rook_source[120] = BOARD(ROOK_ROW, ROOK_ROW, ROOK_ROW, ROOK_ROW,
                                   ROOK_ROW, ROOK_ROW, ROOK_ROW, ROOK_ROW);
#undef ROOK_ROW

#define RING_ROW ROW(-5, 0, 0, 0, 0, 0, 0, -5)
const int queen_mg_source[120] = BOARD(SAME_ROW(-5), RING_ROW, RING_ROW, RING_ROW,
                                       RING_ROW, RING_ROW, RING_ROW, SAME_ROW(-5));
#undef RING_ROW

const int queen_eg_source[120] = BOARD(
    ROW(-30, -20, -10, -8, -8, -10, -20, -30),
    ROW(-20, -8, -4, 0, 0, -4, -8, -20),
    ROW(-10, 0, 0, 0, 0, 0, 0, -10),
    ROW(-8, 0, 0, 0, 0, 0, 0, -8),
    ROW(-8, 0, 0, 0, 0, 0, 0, -8),
    ROW(-10, -4, 0, 4, 4, 0, -4, -10),
    ROW(-20, -8, -4, 0, 0, -4, -8, -20),
    ROW(-30, -20, -10, -8, -8, -10, -20, -30));

const int king_mg_source[120] = BOARD(
    SAME_ROW(-80),
    SAME_ROW(-80),
    SAME_ROW(-80),
    ROW(-30, -20, -40, -60, -60, -40, -20, -30),
    ROW(-10, -5, -20, -40, -40, -20, -5, -10),
    ROW(10, 10, 0, -20, -20, 0, 10, 10),
    ROW(10, 20, 0, 0, 0, 0, 20, 10),
    ROW(30, 40, 0, 0, 10, 0, 50, 40));

const int king_eg_source[120] = BOARD(
    ROW(-30, -20, -10, -5, -5, -10, -20, -30),
    ROW(-20, -10, 0, 10, 10, 0, -10, -20),
    ROW(-10, 0, 10, 20, 20, 10, 0, -10),
    ROW(0, 10, 20, 30, 30, 20, 10, 0),
    ROW(0, 10, 20, 30, 30, 20, 10, 0),
    ROW(-10, 0, 10, 20, 20, 10, 0, -10),
    ROW(-20, -10, 0, 10, 10, 0, -10, -20),
    ROW(-30, -20, -10, -5, -5, -10, -20, -30));

const int pawn_source[120] = BOARD(
    SAME_ROW(0),
    ROW(4, 4, 12, 16, 16, 12, 4, 4),
    ROW(4, 4, 12, 16, 16, 12, 4, 4),
    ROW(2, 2, 12, 16, 16, 12, 2, 2),
    ROW(0, 0, 0, 25, 25, 0, 0, 0),
    ROW(-2, -2, -2, 10, 10, -2, -2, -2),
    ROW(5, 5, 5, -20, -20, 5, 5, 5),
    SAME_ROW(0));

}  // namespace

int pst_mg[2][5][120];
int pst_eg[2][5][120];
int pst_pawn[2][120];

namespace {

// Builds the piece-square tables (white copies and black mirrors) once, at
// start-up: they depend only on the constant sources.
struct PieceSquareTables {
  PieceSquareTables() {
    const int* mg[5] = {queen_mg_source, rook_source, bishop_source, knight_source, king_mg_source};
    const int* eg[5] = {queen_eg_source, rook_source, bishop_source, knight_source, king_eg_source};
    const int white = colour_index(WHITE), black = colour_index(BLACK);
    for (int sq = 0; sq < 120; sq++) {
      const int mirror = flip_square[sq];
      for (int kind = 0; kind < 5; kind++) {
        pst_mg[white][kind][sq] = mg[kind][sq];
        pst_eg[white][kind][sq] = eg[kind][sq];
        pst_mg[black][kind][sq] = mg[kind][mirror];
        pst_eg[black][kind][sq] = eg[kind][mirror];
      }
      pst_pawn[white][sq] = pawn_source[sq];
      pst_pawn[black][sq] = pawn_source[mirror];
    }
  }
};
const PieceSquareTables piece_square_tables;

}  // namespace

// ---------------------------------------------------------------------------
const int development_penalty[8] = {0, -5, -20, -35, -50, -65, -80, -100};
const int knight_mobility[9] = {-16, -8, 0, 4, 8, 16, 24, 26, 28};
const int piece_tropism[8] = {0, 5, 15, 10, 5, 0, 0, 0};
const int queen_tropism[8] = {0, 0, 20, 20, 15, 5, 0, 0};

const int knight_outpost[120] = BOARD(
    SAME_ROW(0),
    SAME_ROW(0),
    ROW(0, 4, 10, 16, 16, 10, 4, 0),
    ROW(0, 4, 8, 16, 16, 8, 4, 0),
    ROW(0, 0, 8, 10, 10, 8, 0, 0),
    SAME_ROW(0),
    SAME_ROW(0),
    SAME_ROW(0));

const int knight_pawn_adjust[9] = {-30, -24, -18, -12, -6, 0, 6, 12, 18};
const int rook_pawn_adjust[9] = {60, 48, 36, 24, 12, 0, -12, -24, -36};

const int bishop_mobility_table[16] = {-20, -10, -5, 0, 10, 20, 30, 40, 50, 52, 54, 56, 58, 60, 60, 60};
const int rook_mobility_mg[16] = {-16, -8, -4, 0, 4, 8, 12, 14, 16, 18, 20, 22, 22, 22, 22, 22};
const int rook_mobility_eg[16] = {-32, -16, -8, 0, 8, 16, 24, 32, 36, 40, 44, 48, 52, 56, 56, 56};
const int queen_mobility_mg[32] = {-16, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 14, 14, 14, 16,
                                   16, 16, 16, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
// Count 8 holds 10, below the 16 of count 7.
const int queen_mobility_eg[32] = {-32, -16, -12, -6, 0, 4, 8, 16, 10, 24, 28, 28, 28, 28, 30, 30,
                                   30, 30, 32, 32, 32, 32, 34, 34, 34, 34, 34, 34, 34, 34, 34, 34};

const int king_attack_weight[32] = {0, 8, 13, 21, 34, 56, 90, 146, 200, 250, 300, 350, 400, 450, 500, 550,
                                    600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
                                    0, 0, 0, 0, 0, 0};

const int backward_mg[10] = {0, 10, 10, 10, 12, 12, 10, 10, 10, 0};
const int doubled_mg[10] = {0, 8, 8, 8, 10, 10, 8, 8, 8, 0};
const int isolated_mg[10] = {0, 12, 14, 14, 18, 18, 14, 14, 12, 0};
const int connected_mg[10] = {0, 4, 4, 4, 5, 5, 4, 4, 4, 0};
const int doubled_eg[10] = {0, 14, 15, 15, 16, 16, 15, 15, 14, 0};
const int isolated_eg[10] = {0, 10, 12, 12, 14, 14, 12, 12, 10, 0};
const int connected_eg[10] = {0, 2, 2, 2, 4, 4, 2, 2, 2, 0};
const int passed_bonus[9] = {0, 0, 0, 8, 24, 48, 86, 116, 0};
const int candidate_mg[9] = {0, 0, 4, 6, 12, 30, 0, 0, 0};
const int candidate_eg[9] = {0, 0, 8, 12, 24, 60, 0, 0, 0};
const int king_proximity[8] = {50, 30, 15, 5, 0, 0, 0, 0};

// a7 is 8 where h7 is 4.
const int bare_king_table[120] = BOARD(
    ROW(0, 4, 8, 16, 16, 8, 4, 0),
    ROW(8, 32, 40, 48, 48, 40, 32, 4),
    ROW(8, 40, 56, 64, 64, 56, 40, 8),
    ROW(16, 48, 64, 99, 99, 64, 48, 16),
    ROW(16, 48, 64, 99, 99, 64, 48, 16),
    ROW(8, 40, 56, 64, 64, 56, 40, 8),
    ROW(4, 32, 40, 48, 48, 40, 32, 4),
    ROW(0, 4, 8, 16, 16, 8, 4, 0));

const int kbnk_dark_table[120] = BOARD(
    ROW(200, 150, 100, 60, 30, 20, 10, 0),
    ROW(150, 200, 150, 100, 60, 30, 20, 10),
    ROW(100, 150, 200, 150, 100, 60, 30, 20),
    ROW(60, 100, 150, 200, 150, 100, 60, 30),
    ROW(30, 60, 100, 150, 200, 150, 100, 60),
    ROW(20, 30, 60, 100, 150, 200, 150, 100),
    ROW(10, 20, 30, 60, 100, 150, 200, 150),
    ROW(0, 10, 20, 30, 60, 100, 150, 200));

// The dark table mirrored from the a-file to the h-file: the lone king is
// driven to a8 or h1. Every step toward those corners must pay, or the king
// finds a square from which the search sees no progress.
const int kbnk_light_table[120] = BOARD(
    ROW(0, 10, 20, 30, 60, 100, 150, 200),
    ROW(10, 20, 30, 60, 100, 150, 200, 150),
    ROW(20, 30, 60, 100, 150, 200, 150, 100),
    ROW(30, 60, 100, 150, 200, 150, 100, 60),
    ROW(60, 100, 150, 200, 150, 100, 60, 30),
    ROW(100, 150, 200, 150, 100, 60, 30, 20),
    ROW(150, 200, 150, 100, 60, 30, 20, 10),
    ROW(200, 150, 100, 60, 30, 20, 10, 0));

const int queen_chase_bonus[8] = {0, 0, 100, 80, 60, 40, 20, 10};

#undef SAME_ROW
#undef BOARD
#undef ROW
#undef EDGE

}  // namespace zq
