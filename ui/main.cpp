// Entry point: with no argument the console; otherwise a command-line tool,
// or --help and --version.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/init.h"
#include "search/start_up.h"
#include "search/threads.h"
#include "search/tt.h"
#include "ui/board_display.h"
#include "ui/console.h"
#include "ui/bench_tool.h"
#include "ui/clock.h"
#include "ui/eval_tool.h"
#include "ui/perft.h"
#include "ui/uci.h"

namespace {

const char* const usage_text =
    "usage: zanquira [--threads N] [--hash MB]\n"
    "       zanquira perft DEPTH [FEN]\n"
    "       zanquira eval [FEN]\n"
    "       zanquira bench [DEPTH]\n"
    "       zanquira --help | --version\n"
    "\n"
    "With no argument the engine starts its console (type HELP for the\n"
    "commands); a GUI's first line \"xboard\" or \"uci\" switches it to the\n"
    "XBoard (CECP 2) or the UCI protocol.\n"
    "\n"
    "Tools:\n"
    "  perft DEPTH [FEN]  leaf counts per root move, total, time, leaves/s\n"
    "                     (DEPTH from 1 to 20)\n"
    "  eval [FEN]         static evaluation of a position\n"
    "  bench [DEPTH]      fixed search benchmark (DEPTH from 1 to 60, 8 by\n"
    "                     default); the last line is \"N nodes N nps\"\n"
    "A FEN may be one quoted word or its fields as words; without one the\n"
    "tools take the start position.\n"
    "\n"
    "Options:\n"
    "  --threads N        search threads, 1 to 256 (1 by default)\n"
    "  --hash MB          transposition table, 1 to 4096 megabytes (256 by\n"
    "                     default)\n"
    "  --help             print this text and exit\n"
    "  --version          print the name and version and exit\n"
    "\n"
    "A bad argument or a FEN the engine cannot hold gives exit status 2.\n";

// A whole decimal number from min to max, or -1.
long read_number(const char* text, long min, long max) {
  if (!text || !*text) return -1;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*end || text[0] < '0' || text[0] > '9' || v < min || v > max) return -1;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zq;
  // "--debug-budget" before the rest: a line with the time budget of every
  // move the protocols think on.
  // "--threads N" and "--hash MB", in any order with it.
  int threads = 1;
  for (;;) {
    if (argc >= 2 && !std::strcmp(argv[1], "--debug-budget")) {
      debug_budget = 1;
      argc--;
      argv++;
    } else if (argc >= 2 && (!std::strcmp(argv[1], "--threads") || !std::strcmp(argv[1], "--hash"))) {
      const bool hash = argv[1][2] == 'h';
      const long v = argc >= 3 ? read_number(argv[2], 1, hash ? HASH_MAX_MB : MAX_THREADS) : -1;
      if (v < 0) {
        std::fputs(usage_text, stderr);
        return 2;
      }
      if (hash)
        tt_entries = static_cast<uint64_t>(v) * 1024 * 1024 / sizeof(TTEntry);
      else
        threads = static_cast<int>(v);
      argc -= 2;
      argv += 2;
    } else {
      break;
    }
  }
  set_threads(threads);
  if (argc >= 2) {
    if (!std::strcmp(argv[1], "perft")) return perft_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "eval")) return eval_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "bench")) return bench_tool(argc - 1, argv + 1);
    if (argc == 2 && !std::strcmp(argv[1], "--help")) {
      std::fputs(usage_text, stdout);
      return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
      std::puts("Zanquira II 2023");
      return 0;
    }
    std::fputs(usage_text, stderr);
    return 2;
  }
  init_engine();
  std::printf("\n   Zanquira II version 2023, febrero 2023 ");
  print_board();
  console_loop();
}
