#include "search/style_row.h"

namespace zq {

StyleRow style_row(Style style) {
  if (style == Style::strong) {
    SearchSteps steps{};
    steps.reduce_unknown = true;
    steps.counter_move = true;
    steps.history_malus = true;
    steps.node_reductions = true;
    steps.singular_extension = true;
    steps.net_eval = true;
    return StyleRow{steps, &strong_time_policy};
  }
  return StyleRow{SearchSteps{}, &classic_time_policy};
}

}  // namespace zq
