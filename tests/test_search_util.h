// Helpers of the search tests: set-up, named moves, captured output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/memory.h"
#include "search/start_up.h"
#include "search/think.h"
#include "protocol/protocol.h"

namespace zq {
namespace search_test {

// A position from FEN with the settings of a deterministic search.
inline void set_position(const char* fen, int depth = 60) {
  ASSERT_EQ(parse_fen(fen), 1) << fen;
  max_depth = depth;
  time_limit_ms = NO_TIME_LIMIT;
  set_protocol(Protocol::CONSOLE);
  analyze_mode = 0;
  pondering = 0;
  ponder_enabled = 0;
  clear_move_memories();
}

// Square of a name such as "e4".
inline int sq(const char* name) { return (name[0] - 'a' + 1) + 10 * (name[1] - '1' + 2); }

// Index at ply 0 of the generated move from-to (promotion kind when given),
// or -1.
inline int find_move(const char* from, const char* to, int promotion = 0) {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  for (int i = move_start[0]; i < move_start[1]; i++)
    if (move_list[i].from == sq(from) && move_list[i].to == sq(to) &&
        (promotion == 0 || move_list[i].promotion == promotion))
      return i;
  return -1;
}

// Plays a legal move on the record, as the interface does.
inline void play(const char* from, const char* to) {
  const int i = find_move(from, to);
  ASSERT_GE(i, 0) << from << to;
  make_move(i);
  ASSERT_EQ(move_was_legal(), 1);
  ply = 0;
}

// Runs f with standard output going to a file; returns what it printed.
template <class F>
std::string capture_stdout(F f) {
  std::fflush(stdout);
  FILE* tmp = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(tmp), 1);
  f();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  std::rewind(tmp);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) text.append(buf, n);
  std::fclose(tmp);
  return text;
}

inline bool contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

}  // namespace search_test
}  // namespace zq
