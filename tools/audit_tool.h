// The pruning audit's command (audit builds only, "make audit").
#pragma once

namespace zq {

// "audit DEPTH FILE [--every K] [--limit N]" (argv[0] is "audit"): searches
// the first N positions of the EPD file (every one by default) to the depth
// on cleared tables, verifying one act in K of each selective step (16 by
// default, 0 for none), and prints per step its acts and error rate, the
// nodes and branching factor per iteration, the static evaluation's swings
// and how often an exact node's best move was cut at the iteration before.
// Returns the process exit status.
#ifdef ZQ_AUDIT
int audit_tool(int argc, char** argv);
#endif

}  // namespace zq
