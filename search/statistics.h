// The search statistics that the console's final report prints.
#pragma once

#include <cstdint>

namespace zq {

extern __thread uint64_t stat_in_test;  // "En prueba": printed, never counted

// Zeroes nodes and every counter the report prints.
void clear_statistics();

}  // namespace zq
