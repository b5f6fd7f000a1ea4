// Coordinate move text (e2e4, e7e8q; Spanish promotion letters too).
#pragma once

namespace zq {

// Upper-cases text in place; when it names a legal move of the side to move,
// makes it and returns 1; otherwise leaves the position as it was and returns 0.
int parse_move(char* text);

// 1 when the game record has no room for another move.
int record_full();

}  // namespace zq
