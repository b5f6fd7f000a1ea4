// The square geometry of the evaluation and the piece-square tables of both
// colours; the weights themselves are in eval/weights.h.
//
// Square tables are int[120] over the mailbox (a1 = 21 .. h8 = 98); their
// border entries are 0. Tables "by file" are indexed 1..8 for a..h with 0 in
// entries 0 and 9; tables "by relative rank" are indexed by the rank seen
// from the man's own side (the rank for White, 9 - rank for Black).
#pragma once

namespace zq {

// Square geometry.
extern const int board_squares[64];             // the 64 playing squares, a1, b1, .., h1, a2, .., h8
extern const int square_rank[120];              // [square]: rank 1..8, 0 on the border
extern const int square_file[120];              // [square]: file 1..8 (a = 1), 0 on the border
extern const int dark_square[120];              // [square]: 1 on dark playing squares (a1, c1, b2, ..), else 0
extern const int centre_weight[120];            // [square]: 4 on d4 e4 d5 e5, 2 on the rest of c3..f6, else 0
extern const int white_promotion_square[120];   // [pawn square, ranks 2..7]: rank-8 square of its file, else 0
extern const int black_promotion_square[120];   // [pawn square, ranks 2..7]: rank-1 square of its file, else 0

// Piece-square tables, built by apply_weights (eval/weights.h) from the
// weights in force. Kinds of pst_mg / pst_eg: 0 queen, 1 rook, 2 bishop,
// 3 knight, 4 king. Colour index 1 is White (the source table), 0 Black (the
// source read through flip_square); a value is a bonus to its own colour.
constexpr int PST_QUEEN = 0;
constexpr int PST_ROOK = 1;
constexpr int PST_BISHOP = 2;
constexpr int PST_KNIGHT = 3;
constexpr int PST_KING = 4;
extern int pst_mg[2][5][120];                   // [colour index][kind][square]: middle-game bonus
extern int pst_eg[2][5][120];                   // [colour index][kind][square]: end-game bonus
extern int pst_pawn[2][120];                    // [colour index][square]: pawn bonus (both phases)

// Colour index of the square tables: 1 for White, 0 for Black.
constexpr int colour_index(int colour) { return colour > 0 ? 1 : 0; }

// Index of the two pawn-count tables: a set-up position may hold more than
// eight pawns of one colour, and such a count reads the last entry.
constexpr int pawn_count_index(int pawns) { return pawns > 8 ? 8 : pawns; }

// The king-attack table's last entry (EvalWeights::king_attack_weight).
constexpr int KING_ATTACK_WEIGHT_LAST = 31;

}  // namespace zq
