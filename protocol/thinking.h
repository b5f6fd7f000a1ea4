// What the console's and CECP's thinking lines share: the SAN switch, the
// piece letters and a line written in SAN.
#pragma once

#include "core/position.h"
#include "moves/move_memories.h"
#include "notation/san.h"

namespace zq {

extern int san_thinking;  // 1 with --san: thinking lines in SAN, CECP mates as 100000 + N

// The letter of a piece kind in letters (indexed by kind), a blank for a
// kind outside them.
inline char piece_letter(const char* letters, int kind) { return kind >= 0 && kind <= KING ? letters[kind] : ' '; }

// Prints up to max_moves of line, a line from the root, in SAN, each
// followed by a blank, as far as the moves are legal. The search calls
// this between its root moves: the moves are generated above the root's
// list, made and taken back, and the root's list and position are left as
// they were.
void print_san_line(const ShortMove* line, int max_moves, SanLetters letters);

}  // namespace zq
