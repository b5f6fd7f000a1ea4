/*
 * Writes a line in SAN by replaying it on the live board: each move is looked up among freshly
 * generated ones and printed before it is made.
 */
#include "protocol/thinking.h"

#include <cstdio>

#include "core/position.h"
#include "moves/make_move.h"
#include "moves/movegen.h"

namespace zq {

int san_thinking = 0;

void print_san_line(const ShortMove* line, int max_moves, SanLetters letters) {
  const int root_ply = ply;
  ply = root_ply + 1;
  // Counts moves really made, so an early break unwinds exactly those.
  int made = 0;
  for (int k = 0; k < max_moves && line[k].from != 0 && ply < MAX_PLY - 1; k++) {
    generate_moves();
    const int index = find_move(line[k].from, line[k].to, line[k].promotion ? line[k].promotion : QUEEN);
    if (index < 0 || !is_legal_move(index)) break;
    char text[SAN_TEXT_SIZE];
    write_san(index, letters, text);
    std::printf("%s ", text);
    make_move(index);
    made++;
  }
  while (made-- > 0) unmake_move();
  ply = root_ply;
}

}  // namespace zq
