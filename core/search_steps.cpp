#include "core/search_steps.h"

namespace zq {

__thread SearchSteps search_steps = {};

}  // namespace zq
