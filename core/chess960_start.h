// The 960 starting positions of Chess960 in their standard numbering.
#pragma once

namespace zq {

// Writes into out (at least 64 bytes) the FEN of start position n, 0 to 959
// (518 is the classical start): the white men's order on the first rank
// follows from n, the black men mirror them, the castling field is KQkq.
void chess960_start_fen(int n, char* out);

}  // namespace zq
