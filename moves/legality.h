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

}  // namespace zq
