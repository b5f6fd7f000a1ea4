// The perft tool: the legal move tree's leaves counted per root move.
#pragma once

namespace zq {

// "zanquira perft DEPTH [FEN]": per root move counts, total, time, rate.
int perft_tool(int argc, char** argv);

}  // namespace zq
