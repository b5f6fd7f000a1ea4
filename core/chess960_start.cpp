// Start position n: n mod 4 puts the light-squared bishop on b, d, f or h;
// the next digit in base 4 the dark-squared one on a, c, e or g; then n mod
// 6 the queen on one of the six files left, and the last digit (0 to 9) the
// two knights on a pair of the five left; the rook, king and rook fill the
// last three files in that order.
#include "core/chess960_start.h"

#include <cstdio>

namespace zq {

void chess960_start_fen(int n, char* out) {
  static constexpr int knight_pairs[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                              {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  if (n < 0 || n > 959) n = 518;
  char rank[9] = {};
  rank[2 * (n % 4) + 1] = 'B';
  n /= 4;
  rank[2 * (n % 4)] = 'B';
  n /= 4;
  // The k-th file still free, counting from a.
  auto put_free = [&rank](int k, char letter) {
    for (int file = 0; file < 8; file++)
      if (rank[file] == 0 && k-- == 0) {
        rank[file] = letter;
        return;
      }
  };
  put_free(n % 6, 'Q');
  n /= 6;
  put_free(knight_pairs[n][1], 'N');
  put_free(knight_pairs[n][0], 'N');
  put_free(0, 'R');
  put_free(0, 'K');
  put_free(0, 'R');
  char lower[9];
  for (int file = 0; file < 8; file++) lower[file] = static_cast<char>(rank[file] - 'A' + 'a');
  lower[8] = 0;
  std::sprintf(out, "%s/pppppppp/8/8/8/8/PPPPPPPP/%s w KQkq - 0 1", lower, rank);
}

}  // namespace zq
