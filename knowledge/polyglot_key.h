// The Polyglot opening-book key of the position on the board.
#pragma once

#include <cstdint>

namespace zq {

constexpr int POLYGLOT_RANDOM_COUNT = 781;
extern const uint64_t polyglot_random[POLYGLOT_RANDOM_COUNT];  // [index]: the format's number, order as in polyglot_random.cpp

// Key of the board, the side to move, the castling rights and an en-passant
// square that a pawn of the side to move can take on.
uint64_t polyglot_key();

}  // namespace zq
