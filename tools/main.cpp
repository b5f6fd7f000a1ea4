// Entry point: with no argument the console; otherwise a command-line tool,
// or --help and --version.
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
#include "tools/audit_tool.h"
#include "tools/bench_tool.h"
#include "tools/command_line.h"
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

// A printf format, not plain text: print_usage fills its ten placeholders in order, a %d for the
// bench depth, eight %lld for the threads, hash and Elo ranges, and a last %s. Adding or moving
// one means changing the argument list there too, and a literal percent sign must be doubled.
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
    "                [--eval-file FILE]\n"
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
    "  bench [DEPTH]      fixed search benchmark (DEPTH from 1 to %d, 8 by\n"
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
    "  --eval-file FILE   the strong style's net read from FILE (as\n"
    "                     scripts/export_net.py writes it), not the built-in one\n"
    "  --debug-budget     print the time budget chosen for every move\n"
    "  --san              thinking lines in SAN (console and CECP), CECP mate\n"
    "                     scores as 100000 + N\n"
    "  --chess960         offer Chess960 (fischerandom) to XBoard\n"
    "Options come before the tool, or alone before the console.\n"
    "\n"
    "A bad argument or a FEN the engine cannot hold gives exit status 2.\n";

void print_usage(std::FILE* out) {
  using zq::uci_option;
  // Goes in at the %s after the --gaviota lines. It brings its own indent and newline, so the
  // empty string used when tablebases are built in leaves no blank line.
  const char* no_tables = "                     (this build has no tablebase support)\n";
  // The ranges are those of the UCI options the arguments stand for.
  const zq::UciOption& threads = *uci_option("Threads");
  const zq::UciOption& hash = *uci_option("Hash");
  const zq::UciOption& elo = *uci_option("UCI_Elo");
  std::fprintf(out, usage_text, zq::DEEPEST_ITERATION, threads.min, threads.max, threads.default_number, hash.min,
               hash.max, hash.default_number, elo.min, elo.max, zq::tablebases_built_in() ? "" : no_tables);
}

}  // namespace

// The options are read, then put in force in a fixed order, and only then is the next word looked
// at: a tool gives the exit status, no word starts the console. Tools such as perft and eval call
// init_engine themselves, so main calls it for the console alone.
int main(int argc, char** argv) {
  using namespace zq;
  // Settings before the rest: threads and table size, the files of the
  // console and CECP (a book and tablebase folders), the strength, the
  // budget lines; in any order.
  const char* book_file = nullptr;
  const char* tablebase_paths = nullptr;
  const char* weights_file = nullptr;
  const char* eval_file = nullptr;
  const char* style = nullptr;
  // Zero means not given for the table size and the strength, which are then left alone; threads
  // is put in force in either case.
  long long threads = 1, hash_mb = 0, elo = 0;
  // The ranges are those of the UCI options the arguments stand for.
  const UciOption& threads_range = *uci_option("Threads");
  // The names must stand in the UCI option table, since the pointer is dereferenced at once;
  // print_usage relies on the same three.
  const UciOption& hash_range = *uci_option("Hash");
  const UciOption& elo_range = *uci_option("UCI_Elo");
  // No entry is a word in its place, so the first word that is not one of these options ends the
  // reading. The check of --style hands parse_style the address of chosen_style; as accepts is a
  // plain function pointer, that lambda cannot capture and has to work on a global.
  const CommandWord options[] = {
      // Thinking lines in SAN, CECP mates in the XBoard convention.
      flag_option("--san", &san_thinking),
      // A line with the time budget of every move the protocols think on.
      flag_option("--debug-budget", &debug_budget),
      // XBoard is told that the engine plays fischerandom too.
      flag_option("--chess960", &offer_chess960),
      number_option("--elo", &elo, elo_range.min, elo_range.max, "a whole number from %lld to %lld"),
      number_option("--hash", &hash_mb, hash_range.min, hash_range.max,
                    "a whole number of megabytes from %lld to %lld"),
      number_option("--threads", &threads, threads_range.min, threads_range.max,
                    "a whole number of threads from %lld to %lld"),
      text_option("--style", &style, "classic or strong",
                  [](const char* name) { return parse_style(name, &chosen_style); }),
      text_option("--book", &book_file, "a book file"),
      text_option("--gaviota", &tablebase_paths, "a folder"),
      text_option("--weights", &weights_file, "a weights file"),
      text_option("--eval-file", &eval_file, "a net file"),
  };
  int tool = 0;  // argv's index of the tool's name
  // With &tool passed, an unknown word ends the reading without an error, so the usage may be
  // null. --help, --version and a misspelt option stop it too and are sorted out below.
  if (const int status = read_command_line(argc, argv, options, sizeof options / sizeof options[0], nullptr, &tool))
    return status;
  // Drops the options so that argv[1] is the tool. For "zanquira --threads 4 bench 6" argc is 5
  // and tool 3: argc becomes 3 and argv moves on by 2, leaving "4" in argv[0]. With options alone
  // tool equals argc, and argc becomes 1.
  argc -= tool - 1;
  argv += tool - 1;
  if (elo) play_strength_elo = static_cast<int>(elo);
  // Megabytes become a count of entries, rounded down, before init_engine runs here or in a tool.
  // A selfplay worker replaces it with a 16 MB table.
  if (hash_mb) tt_entries = static_cast<uint64_t>(hash_mb) * 1024 * 1024 / sizeof(TTEntry);
  set_threads(static_cast<int>(threads));
  // Has to follow the setting of play_strength_elo, which it reads, and come before the weights,
  // which depend on the style.
  play_style = style_in_force(chosen_style, play_strength_elo);
  // The style's set, and the file over it; a tool stops on a refused file,
  // the console and the protocols play on with the set in force.
  bool weights_taken = true;
  if (weights_file)
    weights_taken = set_weights_file(weights_file);
  else if (play_style != Style::classic)
    restyle_weights();
  // Tried even when the weights file was refused; either refusal clears the same flag.
  if (eval_file && !set_eval_file(eval_file)) weights_taken = false;
  // --help and --version count as tools here: after a refused file they end with status 2 as well.
  if (argc >= 2 && !weights_taken) return 2;
  if (argc >= 2) {
    // An extra word after weights fails this test and falls through to the usage and status 2.
    if (!std::strcmp(argv[1], "weights") && argc == 2) {
      std::printf("# Zanquira II evaluation weights, style %s\n%s", style_name(play_style),
                  weights_text(weights).c_str());
      return 0;
    }
    // argv + 1 makes the tool's name its argv[0], which read_command_line skips and names in
    // refusals: "bench 6" arrives with argc 2.
    if (!std::strcmp(argv[1], "tune")) return tune_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "perft")) return perft_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "eval")) return eval_tool(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "bench")) return bench_tool(argc - 1, argv + 1);
#ifdef ZQ_AUDIT
    if (!std::strcmp(argv[1], "audit")) return audit_tool(argc - 1, argv + 1);
#endif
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
    // Reached by an unknown tool, a misspelt option, or a word after --help or --version. Standard
    // error keeps it apart from help that was asked for.
    print_usage(stderr);
    return 2;
  }
  init_engine();
  weights_tables_ready();
  // Both paths are locals of main used only here, so a tool does not get them; annotate has a
  // --book of its own.
  if (book_file) set_book_file(book_file);
  if (tablebase_paths) set_tablebase_paths(tablebase_paths);
  std::printf("\n   Zanquira II version 2023, febrero 2023 ");
  print_board();
  return console_loop();
}
