// A style's row: the search steps it adds and its time policy, resolved
// once per search by think from the style in force. Nothing in the search
// asks which style plays; it reads the row.
#pragma once

#include "core/search_steps.h"
#include "core/style.h"
#include "search/time_policy.h"

namespace zq {

struct StyleRow {
  SearchSteps steps;
  const TimePolicy* time;
};

// The row of a style: classic adds no step and keeps its budgets; strong
// has every step and its own time use.
StyleRow style_row(Style style);

}  // namespace zq
