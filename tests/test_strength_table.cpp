// The strength limit's levels come from a table of calibrated rows: each
// row's number plays that row, a strength between two rows is interpolated
// between them, and the ends hold outside the range.
#include <gtest/gtest.h>

#include <cmath>

#include "search/root_lines.h"

namespace {

using zq::STRENGTH_ROW_COUNT;
using zq::STRENGTH_ROWS;
using zq::strength_level;
using zq::StrengthRow;

TEST(StrengthTable, RowsRiseAndEndAtTheRange) {
  EXPECT_EQ(zq::STRENGTH_ELO_MIN, 1320);
  EXPECT_EQ(zq::STRENGTH_ELO_MAX, STRENGTH_ROWS[STRENGTH_ROW_COUNT - 1].elo);
  for (int i = 1; i < STRENGTH_ROW_COUNT; i++) EXPECT_LT(STRENGTH_ROWS[i - 1].elo, STRENGTH_ROWS[i].elo) << i;
  // Only the top may be the engine at full strength.
  for (int i = 0; i + 1 < STRENGTH_ROW_COUNT; i++) EXPECT_NE(STRENGTH_ROWS[i].nodes, 0u) << i;
}

TEST(StrengthTable, EachRowPlaysItsOwnValues) {
  for (const StrengthRow& row : STRENGTH_ROWS) {
    const StrengthRow s = strength_level(row.elo);
    EXPECT_EQ(s.nodes, row.nodes) << row.elo;
    EXPECT_EQ(s.slack_cp, row.slack_cp) << row.elo;
    EXPECT_EQ(s.style, row.style) << row.elo;
  }
}

// A quarter of the way from one row to the next: the nodes a quarter of
// the way on the logarithmic scale, the allowance a quarter of the way on
// the linear one, when both rows play one style with a budget; the lower
// row otherwise.
TEST(StrengthTable, BetweenRowsTheLevelIsInterpolated) {
  for (int i = 0; i + 1 < STRENGTH_ROW_COUNT; i++) {
    const StrengthRow& low = STRENGTH_ROWS[i];
    const StrengthRow& high = STRENGTH_ROWS[i + 1];
    const int elo = low.elo + (high.elo - low.elo) / 4;
    const double t = static_cast<double>(elo - low.elo) / (high.elo - low.elo);
    const StrengthRow s = strength_level(elo);
    EXPECT_EQ(s.style, low.style) << elo;
    if (low.style == high.style && high.nodes != 0) {
      const double nodes = low.nodes * std::pow(static_cast<double>(high.nodes) / low.nodes, t);
      EXPECT_NEAR(static_cast<double>(s.nodes), nodes, 1.0) << elo;
      EXPECT_NEAR(s.slack_cp, low.slack_cp + (high.slack_cp - low.slack_cp) * t, 0.5) << elo;
    } else {
      EXPECT_EQ(s.nodes, low.nodes) << elo;
      EXPECT_EQ(s.slack_cp, low.slack_cp) << elo;
    }
  }
}

// A fixed pair of rows, whatever the table's calibration: halfway in
// Elo is the geometric mean of the budgets and the mean of the allowances.
TEST(StrengthTable, HalfwayIsTheGeometricMeanOfTheBudgets) {
  const StrengthRow& low = STRENGTH_ROWS[0];
  const StrengthRow& high = STRENGTH_ROWS[1];
  ASSERT_EQ(low.style, high.style);
  const StrengthRow s = strength_level((low.elo + high.elo) / 2);
  EXPECT_NEAR(static_cast<double>(s.nodes), std::sqrt(static_cast<double>(low.nodes) * high.nodes), 1.0);
  EXPECT_NEAR(s.slack_cp, (low.slack_cp + high.slack_cp) / 2.0, 0.5);
}

TEST(StrengthTable, OutsideTheRangeTheEndsHold) {
  const StrengthRow below = strength_level(zq::STRENGTH_ELO_MIN - 100);
  EXPECT_EQ(below.nodes, STRENGTH_ROWS[0].nodes);
  EXPECT_EQ(below.slack_cp, STRENGTH_ROWS[0].slack_cp);
  const StrengthRow above = strength_level(zq::STRENGTH_ELO_MAX + 100);
  EXPECT_EQ(above.nodes, STRENGTH_ROWS[STRENGTH_ROW_COUNT - 1].nodes);
  EXPECT_EQ(above.style, STRENGTH_ROWS[STRENGTH_ROW_COUNT - 1].style);
}

}  // namespace
