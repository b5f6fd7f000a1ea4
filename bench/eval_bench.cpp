// Evaluation benchmark: full evaluations per second over positions from
// games (the opening, tactics and test suites in eval_positions.epd and
// positions reached from them by random legal moves), with the cache off.
// With --values it prints each position's value instead, one a line, so
// that two builds can be compared value by value.
#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"

#ifndef ZQ_BENCH_DATA
#define ZQ_BENCH_DATA "bench/eval_positions.epd"
#endif

namespace {

using namespace zq;

constexpr int MAX_POSITIONS = 4096;
constexpr int WALK_PLIES = 12;
constexpr int ROUNDS = 200;

// The positions the timed loop evaluates.
PositionState positions[MAX_POSITIONS];
int position_count = 0;

void save() {
  if (position_count < MAX_POSITIONS) save_position(&positions[position_count++]);
}

uint64_t walk_seed = 0x9E3779B97F4A7C15ULL;
uint64_t next_random() {
  walk_seed ^= walk_seed << 13;
  walk_seed ^= walk_seed >> 7;
  walk_seed ^= walk_seed << 17;
  return walk_seed;
}

// Plays random legal moves from the set-up position, saving each one reached.
void random_walk() {
  ply = 0;
  move_start[0] = 0;
  for (int step = 0; step < WALK_PLIES; step++) {
    generate_moves();
    const int first = move_start[ply], count = move_start[ply + 1] - first;
    if (count <= 0) return;
    int legal = -1;
    for (int tries = 0; tries < count && legal < 0; tries++) {
      const int index = first + static_cast<int>(next_random() % static_cast<uint64_t>(count));
      make_move(index);
      if (move_was_legal()) legal = index;
      else unmake_move();
    }
    if (legal < 0) return;
    ply++;
    save();
  }
}

int64_t now_us() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = ZQ_BENCH_DATA;
  bool values = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--values") == 0)
      values = true;
    else
      path = argv[i];
  }
  init_engine();
  FILE* f = std::fopen(path, "r");
  if (!f) {
    std::printf("eval_bench: cannot read %s\n", path);
    return 1;
  }
  char line[512];
  int fens = 0;
  while (std::fgets(line, sizeof line, f) && position_count < MAX_POSITIONS) {
    if (line[0] == '\n' || line[0] == '#') continue;
    if (!parse_fen(line)) continue;
    fens++;
    save();
    random_walk();
  }
  std::fclose(f);

  // The cache is off for the timed run: every call is answered in full or
  // by an ending scorer.
  EvalCacheEntry* saved_cache = eval_cache;
  eval_cache = nullptr;
  if (values) {
    for (int i = 0; i < position_count; i++) {
      restore_position(positions[i]);
      std::printf("%d\n", evaluate(-32000, 32000));
    }
    eval_cache = saved_cache;
    free_tables();
    return 0;
  }
  const uint64_t full_before = stat_eval_full;
  int64_t checksum = 0;
  const int64_t start = now_us();
  for (int round = 0; round < ROUNDS; round++)
    for (int i = 0; i < position_count; i++) {
      restore_position(positions[i]);
      checksum += evaluate(-32000, 32000);
    }
  const int64_t elapsed = now_us() - start;
  eval_cache = saved_cache;
  const uint64_t full = stat_eval_full - full_before;
  const uint64_t calls = static_cast<uint64_t>(ROUNDS) * static_cast<uint64_t>(position_count);
  const double seconds = elapsed > 0 ? elapsed / 1e6 : 1e-6;
  std::printf("eval_bench: %d positions (%d from the file), %llu calls, %llu full evaluations in %.3f s\n",
              position_count, fens, static_cast<unsigned long long>(calls),
              static_cast<unsigned long long>(full), seconds);
  std::printf("eval_bench: %.0f full evaluations per second (checksum %lld)\n", full / seconds,
              static_cast<long long>(checksum));
  free_tables();
  return 0;
}
