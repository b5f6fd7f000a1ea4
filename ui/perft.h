// Move-path enumeration: counts the leaves of the legal move tree.
#pragma once

#include <cstdint>

namespace zq {

// Leaf count of the legal move tree of the given depth from the current
// position, made with the engine's own generator and make/unmake.
uint64_t perft(int depth);
// "zanquira perft DEPTH [FEN]": per root move counts, total, time, rate.
int perft_tool(int argc, char** argv);
// Text of move_list[index] in coordinate notation (e7e8q).
const char* coordinate_text(int index);

}  // namespace zq
