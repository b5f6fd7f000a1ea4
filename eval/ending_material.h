// Material sums (material_value, king excluded) by which the evaluation
// recognises its endings: a side's white_material or black_material, or its
// non-pawn part, holding exactly these men.
#pragma once

#include "core/position.h"

namespace zq {

// These are plain sums, so a test against them sees values and not the men themselves. Compare a
// total that includes pawns with the sums that include one, and a non-pawn total with the others.
constexpr int LONE_PAWN = material_value[PAWN];
constexpr int LONE_KNIGHT = material_value[KNIGHT];
constexpr int LONE_BISHOP = material_value[BISHOP];
constexpr int LONE_ROOK = material_value[ROOK];
constexpr int LONE_QUEEN = material_value[QUEEN];
constexpr int BISHOP_AND_PAWN = material_value[BISHOP] + material_value[PAWN];
constexpr int ROOK_AND_PAWN = material_value[ROOK] + material_value[PAWN];
constexpr int TWO_KNIGHTS = 2 * material_value[KNIGHT];
constexpr int BISHOP_AND_KNIGHT = material_value[BISHOP] + material_value[KNIGHT];
constexpr int TWO_BISHOPS = 2 * material_value[BISHOP];
constexpr int ROOK_AND_KNIGHT = material_value[ROOK] + material_value[KNIGHT];
constexpr int ROOK_AND_BISHOP = material_value[ROOK] + material_value[BISHOP];
constexpr int TWO_ROOKS = 2 * material_value[ROOK];
constexpr int QUEEN_AND_KNIGHT = material_value[QUEEN] + material_value[KNIGHT];
constexpr int QUEEN_AND_BISHOP = material_value[QUEEN] + material_value[BISHOP];

// Together these checks pin all five values: two knights at 640 make a knight 320, and 650 then
// makes a bishop 330. Changing a material value stops the build here.
static_assert(BISHOP_AND_PAWN == 430 && ROOK_AND_PAWN == 620 && BISHOP_AND_KNIGHT == 650 && TWO_KNIGHTS == 640,
              "ending sums");
// The pawnless ranges in endgame_evaluation use some of these sums as bounds, so their order
// matters as well.
static_assert(ROOK_AND_KNIGHT == 840 && ROOK_AND_BISHOP == 850 && TWO_ROOKS == 1040 && TWO_BISHOPS == 660,
              "ending sums");
static_assert(QUEEN_AND_KNIGHT == 1310 && QUEEN_AND_BISHOP == 1320, "ending sums");

}  // namespace zq
