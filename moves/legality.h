// Legality of a generated move read off the board before the move is made,
// so that the last ply of a perft counts its moves without making them.
#pragma once

#include <cstdint>

namespace zq {

// Legal moves of the position at ply: generates them and counts those that
// leave their own king safe. Moves whose legality the board shows directly
// (most of them) are not made; checks, castling and en passant are made and
// taken back. The count is exactly that of make_move and move_was_legal.
uint64_t count_legal_leaves();

// Makes and takes back each of the first m moves of ply 0 (the root, just
// generated), marks the illegal ones as picked, and returns how many are
// legal.
int mark_illegal_root_moves(int m);

}  // namespace zq
