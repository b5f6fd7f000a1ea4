/*
 * Counts the leaves below each root move of a position and prints them with the total, the time
 * and the rate. It plays the root moves itself and leaves the deeper levels to perft, so a wrong
 * total can be narrowed down to one root move. The engine is set up before the FEN is read.
 */
#include "tools/perft_tool.h"

#include <cstdio>
#include <string>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/perft.h"
#include "notation/move_text.h"
#include "search/clock.h"
#include "search/start_up.h"
#include "protocol/refusals.h"
#include "tools/command_line.h"

namespace zq {

int perft_tool(int argc, char** argv) {
  long long depth = 0;
  const CommandWord words[] = {number_in_place(&depth, 1, 20, "a depth from %lld to %lld", true)};
  int fen = 0;  // argv's index of the FEN's first word
  if (const int status = read_command_line(argc, argv, words, 1, nullptr, &fen)) return status;
  init_engine();
  chess960_game = CHESS960_BY_FEN;  // a Chess960 FEN is counted by its rules
  if (fen < argc) {
    const std::string text = joined_words(argc, argv, fen);
    if (!parse_fen(text.c_str())) return refuse_argument(text.c_str(), "the FEN of a position the engine can hold");
  }

  const int64_t start = now_ms();
  ply = 0;
  move_start[0] = 0;
  generate_moves_unscored();
  uint64_t total = 0;
  for (int i = move_start[0]; i < move_start[1]; i++) {
    // Legality is tested only once the move is made, so both branches must take it back before the
    // next one.
    make_move(i);
    if (move_was_legal()) {
      uint64_t n = perft(static_cast<int>(depth) - 1);
      unmake_move();
      std::printf("%s: %llu\n", coordinate_text(i), static_cast<unsigned long long>(n));
      total += n;
    } else {
      unmake_move();
    }
  }
  const int64_t ms = now_ms() - start;
  // A time of 0 ms counts as 1, which avoids dividing by zero: 20 leaves then give 20000.
  const unsigned long long nps = ms > 0 ? total * 1000ULL / static_cast<unsigned long long>(ms) : total * 1000ULL;
  std::printf("\nNodes: %llu\nTime: %lld ms\nNPS: %llu\n", static_cast<unsigned long long>(total),
              static_cast<long long>(ms), nps);
  std::fflush(stdout);
  free_tables();
  return 0;
}

}  // namespace zq
