// The constant tables of the evaluation: square geometry, piece-square
// sources and their start-up copies, and every weight table the terms read.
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

// Piece-square tables. Kinds of pst_mg / pst_eg: 0 queen, 1 rook, 2 bishop,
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

// Development and piece terms.
extern const int development_penalty[8];        // [undeveloped units 0..5]: 0 -5 -20 -35 -50 -65 (-80 -100 unused)
extern const int knight_mobility[9];            // [counted knight targets]
extern const int piece_tropism[8];              // [distance to the enemy king]: knights, bishops, rooks
extern const int queen_tropism[8];              // [distance to the enemy king]: queens
extern const int knight_outpost[120];           // [square, White's view]: outpost bonus per defending pawn
extern const int knight_pawn_adjust[9];         // [own pawn count]: per knight
extern const int rook_pawn_adjust[9];           // [own pawn count]: per rook
// Index of the two pawn-count tables: a set-up position may hold more than
// eight pawns of one colour, and such a count reads the last entry.
constexpr int pawn_count_index(int pawns) { return pawns > 8 ? 8 : pawns; }

// Slider mobility, by square count.
extern const int bishop_mobility_table[16];     // [count 0..15]
extern const int rook_mobility_mg[16];          // [count 0..15], middle game
extern const int rook_mobility_eg[16];          // [count 0..15], end game
extern const int queen_mobility_mg[32];         // [count 0..31], middle game
extern const int queen_mobility_eg[32];         // [count 0..31], end game

// King attack.
constexpr int KING_ATTACK_WEIGHT_LAST = 31;
extern const int king_attack_weight[32];        // [danger units 0..31]: bonus of the attacking side

// Pawn structure, by file 1..8.
extern const int backward_mg[10];               // [file]
extern const int doubled_mg[10];                // [file]; also the end-game backward penalty
extern const int isolated_mg[10];               // [file]
extern const int connected_mg[10];              // [file]
extern const int doubled_eg[10];                // [file]
extern const int isolated_eg[10];               // [file]
extern const int connected_eg[10];              // [file]
// Pawn structure, by relative rank 1..7 (entries 0 and 8 are 0).
extern const int passed_bonus[9];               // [relative rank]
extern const int candidate_mg[9];               // [relative rank]
extern const int candidate_eg[9];               // [relative rank]
extern const int king_proximity[8];             // [king distance to the stop square]

// Ending scorers.
extern const int bare_king_table[120];          // [square]: charged to the weaker king; 99 centre, 0 corners
extern const int kbnk_dark_table[120];          // [square]: weaker king with a dark-squared bishop; 0 on a1, h8
extern const int kbnk_light_table[120];         // [square]: weaker king with a light-squared bishop; 0 on a8, h1
extern const int queen_chase_bonus[8];          // [distance between the kings]

}  // namespace zq
