// The exchange evaluation on the examples it must get right.
#include <gtest/gtest.h>

#include <cstring>

#include "moves/see.h"
#include "tests/engine_fixture.h"
#include "tests/test_search_util.h"

namespace zq {
namespace {

using namespace search_test;

class See : public EngineTest {
 protected:
  // Loads the position, then checks that see() leaves board and side as it found them. The
  // snapshot must follow set_position, which rewrites both.
  int see_of(const char* fen, const char* from, const char* to) {
    set_position(fen);
    int before[120];
    std::memcpy(before, board, sizeof before);
    const int side_before = side;
    const int v = see(sq(from), sq(to));
    EXPECT_EQ(std::memcmp(before, board, sizeof before), 0) << "board changed";
    EXPECT_EQ(side, side_before);
    return v;
  }
};

// The rook wins 100 and is lost for 600.
TEST_F(See, RookTakesPawnDefendedByPawn) { EXPECT_EQ(see_of("4k3/8/4p3/3p4/8/8/8/3RK3 w - -", "d1", "d5"), -500); }

TEST_F(See, PawnTakesKnight) {
  // Undefended, the knight is worth 400; below, the e6 pawn retakes, so 400 - 100 = 300.
  EXPECT_EQ(see_of("4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4", "d5"), 400);
  EXPECT_EQ(see_of("4k3/8/4p3/3n4/4P3/8/8/4K3 w - -", "e4", "d5"), 300);
}

TEST_F(See, SliderBehindTheMovingManJoins) {
  // 100 - 1200 + 600: without the d1 rook joining, it would be -1100.
  EXPECT_EQ(see_of("3rk3/8/8/3p4/8/8/3Q4/3RK3 w - -", "d2", "d5"), -500);
}

TEST_F(See, XRayBehindAnEnemySlider) {
  // White stops after 100 - 600, since the d8 rook behind d7 would retake the queen. Were it
  // unseen, Qxd5 would give 100.
  EXPECT_EQ(see_of("3rk3/3r4/8/3p4/8/8/3R4/3QK3 w - -", "d2", "d5"), -500);
}

TEST_F(See, OnlyOneLevelOfXRay) {
  // Rd2 is seen behind Rd3, the queen behind both is not: with her the
  // exchange would win the knight.
  EXPECT_EQ(see_of("3r3k/1q1r4/8/3n4/5N2/3R4/3R4/3Q3K w - -", "f4", "d5"), 0);
}

TEST_F(See, QuietMoveIntoAPawnAttack) { EXPECT_EQ(see_of("4k3/8/3p4/8/8/5N2/8/4K3 w - -", "f3", "e5"), -400); }

TEST_F(See, KingCaptures) {
  EXPECT_EQ(see_of("4k3/8/8/8/8/8/3p4/4K3 w - -", "e1", "d2"), 100);
  // A defended target costs the king its 5000 instead of being rejected as illegal.
  EXPECT_EQ(see_of("4k3/8/8/8/8/4p3/3p4/4K3 w - -", "e1", "d2"), 100 - 5000);
}

TEST_F(See, UnattackedTarget) {
  EXPECT_EQ(see_of("4k3/8/8/8/8/5N2/8/4K3 w - -", "f3", "e5"), 0);
  // The d5 pawn attacks c4 and e4, not d4.
  EXPECT_EQ(see_of("4k3/8/8/3p4/8/5N2/8/4K3 w - -", "f3", "d4"), 0);
  EXPECT_EQ(see_of("4k3/8/8/6p1/8/5N2/8/4K3 w - -", "f3", "g5"), 100);
}

TEST_F(See, BlackMover) {
  // Mirror of the first example.
  EXPECT_EQ(see_of("3rk3/8/8/8/3P4/4P3/8/4K3 b - -", "d8", "d4"), -500);
  // Scores are from the mover's side, so Black's gain is positive.
  EXPECT_EQ(see_of("4k3/8/8/4p3/3N4/8/8/4K3 b - -", "e5", "d4"), 400);
}

}  // namespace
}  // namespace zq
