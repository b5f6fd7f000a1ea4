#include "search/style_row.h"

#include "eval/net.h"

namespace zq {

StyleRow style_row(Style style) {
  if (style == Style::strong) {
    SearchSteps steps{};
    steps.reduce_unknown = true;
    steps.counter_move = true;
    steps.history_malus = true;
    steps.node_reductions = true;
    steps.singular_extension = true;
    // The net plays once games have kept it, or when the user names one.
    steps.net_eval = net.plays;
    steps.continuation_history = true;
    steps.history_gravity = true;
    steps.capture_history = true;
    steps.history_reductions = true;
    // The steps after history_reductions in SearchSteps (improving on the
    // line, the aspiration root, the reductions from two plies) and the
    // pruning retries stay off until a test of games keeps them.
    return StyleRow{steps, &strong_time_policy};
  }
  return StyleRow{SearchSteps{}, &classic_time_policy};
}

}  // namespace zq
