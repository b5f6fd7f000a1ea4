// The benchmark tool: a fixed search over built-in positions.
#pragma once

namespace zq {

// "bench [DEPTH]" (argv[0] is "bench"): searches every built-in position to
// the depth and prints per position its nodes, then the totals; the last
// line reads "N nodes N nps". Returns the process exit status.
int bench_tool(int argc, char** argv);

}  // namespace zq
