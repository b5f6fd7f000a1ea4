// Shared by the fuzz targets: one engine initialisation, and the invariants
// checked after every input.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "search/start_up.h"
#include "search/tt.h"

namespace zq_fuzz {

inline void init_once() {
  static bool done = false;
  if (!done) {
    // Small tables keep each iteration cheap; their layout is unchanged.
    zq::tt_entries = 4096;
    zq::eval_cache_entries = 4096;
    zq::init_engine();
    done = true;
  }
}

// The position must be one the engine can hold and its incremental state must
// match a recount from the board.
inline void check_invariants() {
  zq::verify_position("fuzz input");
  if (zq::board[zq::white_king_sq] != zq::KING || zq::board[zq::black_king_sq] != -zq::KING) {
    std::fprintf(stderr, "king square does not hold its king\n");
    std::abort();
  }
  if (zq::ply < 0 || zq::ply > zq::MAX_PLY || zq::game_ply < 0 || zq::game_ply >= zq::GAME_HISTORY_SIZE) {
    std::fprintf(stderr, "ply counters out of range\n");
    std::abort();
  }
}

}  // namespace zq_fuzz
