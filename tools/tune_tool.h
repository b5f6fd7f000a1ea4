// "zanquira tune DATA": Texel's method on the self-play data: the weights
// are fitted to the games' results through the static evaluation of their
// quiet positions.
#pragma once

namespace zq {

// argv[0] is "tune", then DATA and the options (see the usage line).
// Returns the exit status.
int tune_tool(int argc, char** argv);

}  // namespace zq
