#include "tools/eval_tool.h"

#include <cstdio>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "eval/evaluate.h"
#include "search/start_up.h"
#include "protocol/refusals.h"

namespace zq {

int eval_tool(int argc, char** argv) {
  init_engine();
  if (argc >= 2) {
    std::string fen;
    for (int i = 1; i < argc; i++) {
      if (i > 1) fen += ' ';
      fen += argv[i];
    }
    if (!parse_fen(fen.c_str())) return refuse_argument(fen.c_str(), "the FEN of a position the engine can hold");
  }
  const int score = evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  std::printf("eval: %d (%s)\n", score, last_eval_path);
  std::fflush(stdout);
  return 0;
}

}  // namespace zq
