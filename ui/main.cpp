// Entry point: with no argument the console; otherwise a command-line tool.
#include <cstdio>
#include <cstring>

#include "core/init.h"
#include "search/start_up.h"
#include "ui/board_display.h"
#include "ui/console.h"
#include "ui/bench_tool.h"
#include "ui/clock.h"
#include "ui/eval_tool.h"
#include "ui/perft.h"

int main(int argc, char** argv) {
  using namespace zq;
  // "--debug-budget" before the rest: a line with the time budget of every
  // move the protocols think on.
  if (argc >= 2 && !std::strcmp(argv[1], "--debug-budget")) {
    debug_budget = 1;
    argc--;
    argv++;
  }
  if (argc >= 2) {
    if (!std::strcmp(argv[1], "perft")) return perft_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "eval")) return eval_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "bench")) return bench_tool(argc - 1, argv + 1);
    std::fprintf(stderr, "usage: zanquira [perft DEPTH [FEN] | eval [FEN] | bench [DEPTH]]\n");
    return 2;
  }
  init_engine();
  std::printf("\n   Zanquira II version 2023, febrero 2023 ");
  print_board();
  console_loop();
}
