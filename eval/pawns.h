// Piece lists, pawn-file summaries and the per-pawn terms.
#pragma once

namespace zq {

struct EvalScratch;

constexpr int PIECE_LIST_SIZE = 16;

extern __thread int white_piece_list[PIECE_LIST_SIZE];  // squares of every white man: the pieces and king, then the pawns, each in a1..h8 order
extern __thread int black_piece_list[PIECE_LIST_SIZE];  // the same for Black
extern __thread int white_piece_list_count;             // entries used in white_piece_list
extern __thread int black_piece_list_count;             // entries used in black_piece_list
extern __thread int white_piece_list_pieces;            // entries of white_piece_list before its pawns
extern __thread int black_piece_list_pieces;            // entries of black_piece_list before its pawns
extern __thread int white_pawn_rear_rank[10];           // [file 0..9]: lowest rank of a white pawn, 8 when none
extern __thread int black_pawn_rear_rank[10];           // [file 0..9]: highest rank of a black pawn, 1 when none

// Fills both piece lists, the rear-rank arrays, the queen squares and the
// middle-game pawn sums, the pawn part from the pawn-structure table.
// Without lists it leaves the lists as they were: the middle game walks the
// men sets and takes its pawn terms from the table.
void build_piece_lists(EvalScratch& ev, bool lists = true);

// Pawn terms, written once for both colours (C = +1 White, -1 Black): the
// bonus of the pawn on sq for its own colour.
template <int C> int pawn_term_mg(int sq);
template <int C> int pawn_term_eg(EvalScratch& ev, int sq);

}  // namespace zq
