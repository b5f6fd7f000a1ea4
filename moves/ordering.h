// The appending functions: each writes one Move (four for promotions) at
// move_top with its ordering score, and advances move_top.
#pragma once

namespace zq {

// Ordering scores of the main generator; history values stay below them.
constexpr int SCORE_HASH_MOVE = 1900000;
constexpr int SCORE_PV_MOVE_QS = 1880000;
constexpr int SCORE_KILLER1 = 1860000;
constexpr int SCORE_WINNING_CAPTURE = 1850000;
constexpr int SCORE_QUEEN_PROMOTION = 1850000;
constexpr int SCORE_EVEN_CAPTURE = 1840000;
constexpr int SCORE_EN_PASSANT = 1840000;
constexpr int SCORE_KILLER2 = 1830000;
constexpr int SCORE_KNIGHT_PROMOTION = 1820000;
constexpr int SCORE_KILLER3 = 1810000;
constexpr int SCORE_DEFENDED_CAPTURE = 1809000;
constexpr int SCORE_PICKED = -32000;  // a move already picked, or illegal at the root

void add_quiet_move(int from, int to);
void add_capture_move(int from, int to);
void add_quiescence_capture(int from, int to);
void add_promotion_moves(int from, int to);

}  // namespace zq
