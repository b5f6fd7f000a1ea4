// Entry point: with no argument the console; otherwise a command-line tool,
// or --help and --version.
#include <cstdio>
#include <cstring>

#include "core/init.h"
#include "search/start_up.h"
#include "search/tablebase.h"
#include "ui/board_display.h"
#include "ui/console.h"
#include "ui/bench_tool.h"
#include "ui/clock.h"
#include "ui/eval_tool.h"
#include "ui/knowledge_files.h"
#include "ui/perft.h"

namespace {

const char* const usage_text =
    "usage: zanquira\n"
    "       zanquira perft DEPTH [FEN]\n"
    "       zanquira eval [FEN]\n"
    "       zanquira bench [DEPTH]\n"
    "       zanquira --help | --version\n"
    "       zanquira [--book FILE] [--gaviota PATH]\n"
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
    "  --help             print this text and exit\n"
    "  --version          print the name and version and exit\n"
    "  --book FILE        play from a Polyglot opening book while the game is\n"
    "                     in it (the built-in book is used after it)\n"
    "  --gaviota PATH     Gaviota endgame tablebases from the folder PATH\n"
    "                     (several separated by ':' or ';')\n%s"
    "\n"
    "A bad argument or a FEN the engine cannot hold gives exit status 2.\n";

void print_usage(std::FILE* out) {
  const char* no_tables = "                     (this build has no tablebase support)\n";
  std::fprintf(out, usage_text, zq::tablebases_built_in() ? "" : no_tables);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zq;
  // "--debug-budget" before the rest: a line with the time budget of every
  // move the protocols think on.
  if (argc >= 2 && !std::strcmp(argv[1], "--debug-budget")) {
    debug_budget = 1;
    argc--;
    argv++;
  }
  // The files of the console and CECP: a book and tablebase folders.
  const char* book_file = nullptr;
  const char* tablebase_paths = nullptr;
  while (argc >= 3 && (!std::strcmp(argv[1], "--book") || !std::strcmp(argv[1], "--gaviota"))) {
    (argv[1][2] == 'b' ? book_file : tablebase_paths) = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc >= 2) {
    if (!std::strcmp(argv[1], "perft")) return perft_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "eval")) return eval_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "bench")) return bench_tool(argc - 1, argv + 1);
    if (argc == 2 && !std::strcmp(argv[1], "--help")) {
      print_usage(stdout);
      return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
      std::puts("Zanquira II 2023");
      return 0;
    }
    print_usage(stderr);
    return 2;
  }
  init_engine();
  if (book_file) set_book_file(book_file);
  if (tablebase_paths) set_tablebase_paths(tablebase_paths);
  std::printf("\n   Zanquira II version 2023, febrero 2023 ");
  print_board();
  console_loop();
}
