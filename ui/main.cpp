// Entry point: with no argument the console; otherwise a command-line tool,
// or --help and --version.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/init.h"
#include "core/style.h"
#include "knowledge/tablebase.h"
#include "search/root_lines.h"
#include "search/start_up.h"
#include "search/threads.h"
#include "search/tt.h"
#include "ui/board_display.h"
#include "ui/console.h"
#include "ui/annotate.h"
#include "ui/bench_tool.h"
#include "ui/time_control.h"
#include "ui/eval_tool.h"
#include "ui/knowledge_files.h"
#include "ui/perft.h"
#include "ui/uci_options.h"

namespace {

// The text is itself a printf format: its single %s, after the --gaviota lines, takes the note
// about missing tablebase support or an empty string. Any other percent sign added here must be
// doubled.
const char* const usage_text =
    "usage: zanquira [--threads N] [--hash MB]\n"
    "       zanquira perft DEPTH [FEN]\n"
    "       zanquira eval [FEN]\n"
    "       zanquira bench [DEPTH]\n"
    "       zanquira --help | --version\n"
    "       zanquira [--book FILE] [--gaviota PATH] [--style NAME]\n"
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
    "  --elo N            play at a strength of N Elo (1400 to 2200) in the\n"
    "                     console and under CECP, as UCI_Elo does under UCI\n"
    "  --book FILE        play from a Polyglot opening book while the game is\n"
    "                     in it (the built-in book is used after it)\n"
    "  --gaviota PATH     Gaviota endgame tablebases from the folder PATH\n"
    "                     (several separated by ':' or ';')\n%s"
    "  --style NAME       playing style: classic (the default) or strong\n"
    "  --debug-budget     print the time budget chosen for every move\n"
    "Options come before the tool, or alone before the console.\n"
    "\n"
    "A bad argument or a FEN the engine cannot hold gives exit status 2.\n";

// The caller picks the stream: stdout when --help asked for the text, stderr when it goes with
// exit status 2.
void print_usage(std::FILE* out) {
  const char* no_tables = "                     (this build has no tablebase support)\n";
  std::fprintf(out, usage_text, zq::tablebases_built_in() ? "" : no_tables);
}

// The whole number of text within [low, high], or -1.
int whole_number(const char* text, int low, int high) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // end stops at the first character not used: "12x" fails on *end, and a text without digits
  // fails on end == text. The -1 is a clear refusal only while low is 0 or more.
  if (end == text || *end || errno || v < low || v > high) return -1;
  return static_cast<int>(v);
}

}  // namespace

// Settings are taken from the front of argv first; then the next word selects a tool, --help or
// --version, and with no word left the console starts. A setting given twice keeps its last value.
int main(int argc, char** argv) {
  using namespace zq;
  // Settings before the rest: threads and table size, the files of the
  // console and CECP (a book and tablebase folders), the strength, the
  // budget lines; in any order.
  const char* book_file = nullptr;
  const char* tablebase_paths = nullptr;
  int threads = 1;
  // Each round moves argv past what it used, so the next word is again argv[1]. With "--hash 64
  // bench 6", argc falls from 5 to 3 and argv[1] becomes "bench".
  while (argc >= 2) {
    const char* option = argv[1];
    if (!std::strcmp(option, "--debug-budget")) {
      // A line with the time budget of every move the protocols think on.
      debug_budget = 1;
      argc--;
      argv++;
      continue;
    }
    const bool elo = !std::strcmp(option, "--elo");
    const bool book = !std::strcmp(option, "--book");
    const bool gaviota = !std::strcmp(option, "--gaviota");
    const bool hash = !std::strcmp(option, "--hash");
    const bool threads_option = !std::strcmp(option, "--threads");
    const bool style = !std::strcmp(option, "--style");
    // The first word that is no setting ends the loop, --help and --version included; they are
    // matched further down.
    if (!elo && !book && !gaviota && !hash && !threads_option && !style) break;
    // argc counts argv[0] too, so a setting and its value need at least 3.
    if (argc < 3) {
      print_usage(stderr);
      return 2;
    }
    const char* value = argv[2];
    if (elo || hash || threads_option) {
      // The ranges of the options they stand for under UCI.
      const UciOption& o = *uci_option(elo ? "UCI_Elo" : hash ? "Hash" : "Threads");
      const int n = whole_number(value, static_cast<int>(o.min), static_cast<int>(o.max));
      if (n < 0) {
        print_usage(stderr);
        return 2;
      }
      // The megabytes are widened to 64 bits before multiplying, since 4096 MB is 4294967296 bytes
      // and would overflow a 32-bit int. The division then gives whole entries, rounded down.
      if (elo)
        strength_elo = n;
      else if (hash)
        tt_entries = static_cast<uint64_t>(n) * 1024 * 1024 / sizeof(TTEntry);
      else
        threads = n;
    } else if (style) {
      if (!parse_style(value, &play_style)) {
        std::fprintf(stderr, "zanquira: --style %s: classic or strong is needed\n", value);
        print_usage(stderr);
        return 2;
      }
    } else if (book) {
      // Keeping the bare pointer is enough, as the argv strings last as long as the program; the
      // file is opened after init_engine.
      book_file = value;
    } else {
      tablebase_paths = value;
    }
    argc -= 2;
    argv += 2;
  }
  set_threads(threads);
  if (argc >= 2) {
    // Each tool gets argv shifted by one, so its argv[0] is its own name, and what it returns
    // becomes the exit status.
    if (!std::strcmp(argv[1], "perft")) return perft_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "eval")) return eval_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "bench")) return bench_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "annotate")) return annotate_tool(argc - 1, argv + 1);
    // Nothing may follow --help or --version: "--help perft" falls through to the usage on stderr
    // and status 2.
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
  return console_loop();
}
