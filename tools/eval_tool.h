// "zanquira eval [FEN]": the static evaluation of one position.
#pragma once

namespace zq {

// argv[0] is "eval", argv[1..] the words of a FEN (the initial position when
// there are none). Prints the full-window evaluation from the side to move's
// view and the path that produced it. Returns 0, or 2 when the FEN is refused.
int eval_tool(int argc, char** argv);

}  // namespace zq
