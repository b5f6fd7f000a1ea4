// The square geometry of the evaluation, and the piece-square tables of
// both colours built from the weights in force.
#include "eval/tables.h"

#include "core/init.h"
#include "core/position.h"
#include "eval/weights.h"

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

int pst_mg[2][5][120];
int pst_eg[2][5][120];
int pst_pawn[2][120];

namespace {

// Builds the piece-square tables of the classic set (white copies and black
// mirrors) at start-up; apply_weights builds them again for any other set.
struct PieceSquareTables {
  PieceSquareTables() { apply_weights(); }
};
const PieceSquareTables piece_square_tables;

}  // namespace

#undef SAME_ROW
#undef BOARD
#undef ROW
#undef EDGE

}  // namespace zq
