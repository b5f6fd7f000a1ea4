// The search statistics that the console's final report prints.
#pragma once

#include <cstdint>

namespace zq {

// Zeroes nodes and every counter the report prints.
void clear_statistics();

}  // namespace zq
