/*
 * Evaluates one position, given as a FEN or the initial one, and prints the engine's score with
 * the path that gave it, then the net's own score and source.
 */
#include "tools/eval_tool.h"

#include <cstdio>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "eval/evaluate.h"
#include "eval/net.h"
#include "eval/net_accumulator.h"
#include "search/start_up.h"
#include "protocol/refusals.h"
#include "tools/command_line.h"

namespace zq {

int eval_tool(int argc, char** argv) {
  int fen = 0;  // argv's index of the FEN's first word
  // Without a table the reading stops at the first word: fen becomes 1, or argc when there is
  // none.
  read_command_line(argc, argv, nullptr, 0, nullptr, &fen);
  init_engine();
  if (fen < argc) {
    const std::string text = joined_words(argc, argv, fen);
    if (!parse_fen(text.c_str())) return refuse_argument(text.c_str(), "the FEN of a position the engine can hold");
  }
  const int score = evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  std::printf("eval: %d (%s)\n", score, last_eval_path);
  std::printf("net: %d (%s)\n", net_evaluate(), net.source.c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace zq
