// What the think driver prints besides the move and thinking lines: the
// progress line, the game-over messages and the final console report.
#pragma once

#include <cstdint>

namespace zq {

extern uint64_t stat_in_test;  // "En prueba": printed, never counted

// Console progress line for root move slot i of the current iteration.
void print_progress(int i);
// No legal move at the root: mate or stalemate, as the mode prints it.
void print_game_over();
// Console: "Mi jugada", the move in slot 0 made on the board, the mate
// announcement from the final root score, and the statistics block.
void print_final_report(int alpha);
// Zeroes nodes and every counter the report prints.
void clear_statistics();

}  // namespace zq
