// The move and thinking lines of the search, in console and CECP form.
#pragma once

namespace zq {

extern int san_thinking;  // 1 with --san: thinking lines in SAN, CECP mates as 100000 + N

// Prints move_list[index]: the protocol's "move e2e4" line (flushed), or on
// the console the piece letter and squares (Pe2-e4, Pb7xa8D) without a
// newline. Reads the moving piece off the board: call it before the move.
void print_move(int index);
// One line of search progress with the principal variation of row 0: the
// best-line hook of the console and the CECP loop. With san_thinking the
// line is in SAN (the console's Spanish letters, CECP's English ones) and a
// CECP mate score is 100000 + N for a mate in N moves, -100000 - N when mated.
void print_thinking(int depth, int score);

}  // namespace zq
