// The per-colour globals of the position (position.h), reached by a colour
// template parameter for the rules written once for both colours: C is +1
// (White) or -1 (Black).
#pragma once

#include "core/position.h"

namespace zq {

template <int C> inline int& king_sq() { return C == WHITE ? white_king_sq : black_king_sq; }
template <int C> inline int& pawn_count() { return C == WHITE ? white_pawns : black_pawns; }
template <int C> inline int& piece_count() { return C == WHITE ? white_pieces : black_pieces; }
template <int C> inline int& material() { return C == WHITE ? white_material : black_material; }
template <int C> inline uint64_t* men_of() { return men[C == WHITE ? 0 : 1]; }
template <int C> inline unsigned char& castled() { return C == WHITE ? white_castled : black_castled; }

}  // namespace zq
