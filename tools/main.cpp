// Entry point: with no argument the console; otherwise a command-line tool,
// or --help and --version.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/init.h"
#include "core/style.h"
#include "eval/weights.h"
#include "knowledge/tablebase.h"
#include "search/root_lines.h"
#include "search/start_up.h"
#include "search/threads.h"
#include "search/tt.h"
#include "console/board_display.h"
#include "console/console.h"
#include "tools/annotate.h"
#include "tools/bench_tool.h"
#include "protocol/time_control.h"
#include "tools/eval_tool.h"
#include "protocol/knowledge_files.h"
#include "tools/perft_tool.h"
#include "protocol/thinking.h"
#include "protocol/refusals.h"
#include "protocol/search_limits.h"
#include "tools/selfplay.h"
#include "tools/tune_tool.h"
#include "protocol/uci.h"
#include "protocol/uci_options.h"
#include "protocol/xboard.h"

namespace {

const char* const usage_text =
    "usage: zanquira [--threads N] [--hash MB]\n"
    "       zanquira perft DEPTH [FEN]\n"
    "       zanquira eval [FEN]\n"
    "       zanquira weights\n"
    "       zanquira bench [DEPTH]\n"
    "       zanquira annotate IN.pgn [--out FILE] [--movetime MS | --depth D]\n"
    "                [--threads N] [--hash MB] [--style NAME] [--book FILE] [--svg DIR]\n"
    "       zanquira selfplay OUT [--games N] [--jobs J] [--nodes N] [--depth D] [--seed S] [--format F]\n"
    "       zanquira --help | --version\n"
    "       zanquira tune DATA [--out FILE] [--threads N] [--passes N] [--step N]\n"
    "                     [--limit N] [--every N]\n"
    "       zanquira [--book FILE] [--gaviota PATH] [--style NAME] [--weights FILE]\n"
    "\n"
    "With no argument the engine starts its console (type HELP for the\n"
    "commands); a GUI's first line \"xboard\" or \"uci\" switches it to the\n"
    "XBoard (CECP 2) or the UCI protocol.\n"
    "\n"
    "Tools:\n"
    "  perft DEPTH [FEN]  leaf counts per root move, total, time, leaves/s\n"
    "                     (DEPTH from 1 to 20)\n"
    "  eval [FEN]         static evaluation of a position\n"
    "  weights            print the evaluation weights in force, a weights file\n"
    "  bench [DEPTH]      fixed search benchmark (DEPTH from 1 to 60, 8 by\n"
    "                     default); the last line is \"N nodes N nps\"\n"
    "  annotate IN.pgn    search every move of the games (MS a move, 1000 by\n"
    "                     default, or to depth D) and write them with their\n"
    "                     evaluations, ?! ? ?? and better lines (to FILE or\n"
    "                     standard output); --svg writes an evaluation graph\n"
    "                     of each game into DIR\n"
    "  selfplay OUT ...   games against itself at N nodes a move (8192),\n"
    "                     their quiet positions with the results written to\n"
    "                     OUT.train and OUT.valid (every tenth game)\n"
    "  tune DATA ...      fit the weights to the results of DATA.train, report\n"
    "                     the error on DATA.valid, write the weights to FILE\n"
    "A FEN may be one quoted word or its fields as words; without one the\n"
    "tools take the start position.\n"
    "\n"
    "Options:\n"
    "  --threads N        search threads, %lld to %lld (%lld by default)\n"
    "  --hash MB          transposition table, %lld to %lld megabytes (%lld by\n"
    "                     default)\n"
    "  --help             print this text and exit\n"
    "  --version          print the name and version and exit\n"
    "  --elo N            play at a strength of N Elo (%lld to %lld) in the\n"
    "                     console and under CECP, as UCI_Elo does under UCI\n"
    "                     (from 2000 up in the strong style, below in the\n"
    "                     classic)\n"
    "  --book FILE        play from a Polyglot opening book while the game is\n"
    "                     in it (the built-in book is used after it)\n"
    "  --gaviota PATH     Gaviota endgame tablebases from the folder PATH\n"
    "                     (several separated by ':' or ';')\n%s"
    "  --style NAME       playing style: classic (the default) or strong\n"
    "  --weights FILE     evaluation weights read from FILE over the style's\n"
    "                     (\"name v1 v2 ...\" a line, as the weights tool prints)\n"
    "  --debug-budget     print the time budget chosen for every move\n"
    "  --san              thinking lines in SAN (console and CECP), CECP mate\n"
    "                     scores as 100000 + N\n"
    "  --chess960         offer Chess960 (fischerandom) to XBoard\n"
    "Options come before the tool, or alone before the console.\n"
    "\n"
    "A bad argument or a FEN the engine cannot hold gives exit status 2.\n";

void print_usage(std::FILE* out) {
  using zq::uci_option;
  const char* no_tables = "                     (this build has no tablebase support)\n";
  // The ranges are those of the UCI options the arguments stand for.
  const zq::UciOption& threads = *uci_option("Threads");
  const zq::UciOption& hash = *uci_option("Hash");
  const zq::UciOption& elo = *uci_option("UCI_Elo");
  std::fprintf(out, usage_text, threads.min, threads.max, threads.default_number, hash.min, hash.max,
               hash.default_number, elo.min, elo.max, zq::tablebases_built_in() ? "" : no_tables);
}

// The whole number of text within [low, high], or -1.
int whole_number(const char* text, int low, int high) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end || errno || v < low || v > high) return -1;
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zq;
  // Settings before the rest: threads and table size, the files of the
  // console and CECP (a book and tablebase folders), the strength, the
  // budget lines; in any order.
  const char* book_file = nullptr;
  const char* tablebase_paths = nullptr;
  const char* weights_file = nullptr;
  int threads = 1;
  while (argc >= 2) {
    const char* option = argv[1];
    if (!std::strcmp(option, "--san")) {
      // Thinking lines in SAN, CECP mates in the XBoard convention.
      san_thinking = 1;
      argc--;
      argv++;
      continue;
    }
    if (!std::strcmp(option, "--debug-budget")) {
      // A line with the time budget of every move the protocols think on.
      debug_budget = 1;
      argc--;
      argv++;
      continue;
    }
    if (!std::strcmp(option, "--chess960")) {
      // XBoard is told that the engine plays fischerandom too.
      offer_chess960 = 1;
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
    const bool weights_option = !std::strcmp(option, "--weights");
    if (!elo && !book && !gaviota && !hash && !threads_option && !style && !weights_option) break;
    // What the option needs, in the words of its refusal: the ranges are
    // those of the UCI options they stand for.
    const UciOption* numbered =
        elo || hash || threads_option ? uci_option(elo ? "UCI_Elo" : hash ? "Hash" : "Threads") : nullptr;
    char needed[96];
    if (numbered)
      std::snprintf(needed, sizeof needed, "a whole number%s from %lld to %lld",
                    hash ? " of megabytes" : threads_option ? " of threads" : "", numbered->min, numbered->max);
    else
      std::snprintf(needed, sizeof needed, "%s",
                    style ? "classic or strong" : book ? "a book file" : weights_option ? "a weights file" : "a folder");
    if (argc < 3) return refuse_argument(option, needed);
    const char* value = argv[2];
    char argument[128];
    std::snprintf(argument, sizeof argument, "%s %s", option, value);
    if (numbered) {
      const int n = whole_number(value, static_cast<int>(numbered->min), static_cast<int>(numbered->max));
      if (n < 0) return refuse_argument(argument, needed);
      if (elo)
        play_strength_elo = n;
      else if (hash)
        tt_entries = static_cast<uint64_t>(n) * 1024 * 1024 / sizeof(TTEntry);
      else
        threads = n;
    } else if (style) {
      if (!parse_style(value, &chosen_style)) return refuse_argument(argument, needed);
    } else if (weights_option) {
      weights_file = value;
    } else if (book) {
      book_file = value;
    } else {
      tablebase_paths = value;
    }
    argc -= 2;
    argv += 2;
  }
  set_threads(threads);
  play_style = style_in_force(chosen_style, play_strength_elo);
  // The style's set, and the file over it; a tool stops on a refused file,
  // the console and the protocols play on with the set in force.
  bool weights_taken = true;
  if (weights_file)
    weights_taken = set_weights_file(weights_file);
  else if (play_style != Style::classic)
    restyle_weights();
  if (argc >= 2 && !weights_taken) return 2;
  if (argc >= 2) {
    if (!std::strcmp(argv[1], "weights") && argc == 2) {
      std::printf("# Zanquira II evaluation weights, style %s\n%s", style_name(play_style),
                  weights_text(weights).c_str());
      return 0;
    }
    if (!std::strcmp(argv[1], "tune")) return tune_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "perft")) return perft_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "eval")) return eval_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "bench")) return bench_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "annotate")) return annotate_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "selfplay")) return selfplay_tool(argc - 1, argv + 1);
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
  weights_tables_ready();
  if (book_file) set_book_file(book_file);
  if (tablebase_paths) set_tablebase_paths(tablebase_paths);
  std::printf("\n   Zanquira II version 2023, febrero 2023 ");
  print_board();
  return console_loop();
}
