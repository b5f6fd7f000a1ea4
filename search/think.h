// The think driver: book, iterative deepening over the root moves, the
// stopping rules, and the result it hands back. It prints nothing itself:
// what the interface shows goes through the hooks the interface installs.
#pragma once

#include <cstdint>

#include "search/limits.h"
#include "search/memory.h"
#include "search/style_row.h"

namespace zq {

constexpr int MAX_ITERATIONS = 100;  // iterations a think may run, whatever the depth limit says

extern __thread int stop_search;          // set by the poll: every search level returns at once
extern __thread uint64_t nodes;           // nodes searched in this think
extern int64_t search_start_ms;  // monotonic clock reading when this think started
extern int64_t deadline_ms;      // search_start_ms + the budget
extern __thread int current_iteration;    // iteration being searched, in plies
extern int first_root_move;      // 1 while root move 0 is searched
extern int search_depth_cap;     // when above 0, no search goes deeper than this many plies (fuzzing)
extern int search_time_cap_ms;   // when above 0, no search has a larger budget (fuzzing)
extern int unstable_best_move;   // 1 when the best move kept changing in the last iteration
extern int best_move_changes[MAX_ITERATIONS + 2];  // [iteration]: times a later root move became best
extern int bench_mode;           // 1 while the benchmark runs: no report, no poll

enum ThinkOutcome {
  THINK_MOVE,           // a move was chosen
  THINK_NO_LEGAL_MOVE,  // mate or stalemate on the board
  THINK_RECORD_FULL,    // the game record has no room for a search line
};

enum MateAnnouncement {
  ANNOUNCE_NONE,
  ANNOUNCE_CHECKMATE,  // the move chosen mates
  ANNOUNCE_MATE_IN,    // mate in mate_moves moves
};

// What a think found. The move is in root slot `slot` of move_list and is
// not made: the loop that asked for it plays it.
struct ThinkResult {
  ThinkOutcome outcome;
  int slot;            // move_list index of the move chosen
  ShortMove ponder;    // the reply the best line expects; from 0 for none
  int score;           // root score of the move chosen
  int depth;           // iteration of the last best line
  bool from_book;      // the move came from the opening book, unsearched
  bool from_book_file;  // ... from the book file, not the built-in book
  bool from_tablebase;  // the move and its exact score came from the tablebases
  MateAnnouncement announcement;  // what the score announces
  int mate_moves;      // with ANNOUNCE_MATE_IN: moves to the mate
};

// What the interface installs to hear from the search. Any hook may be null.
struct ThinkHooks {
  // Input during the search; before_deadline tells whether the budget still
  // runs. Returns 1 when the input stops the search.
  int (*poll)(bool before_deadline);
  // A new best line of iteration depth is in row 0 of pv_table.
  void (*best_line)(int depth, int score);
  // Iteration depth ended with the root score; not called once stopped.
  void (*iteration_finished)(int depth, int score);
  // Root move slot i of the current iteration is about to be searched.
  void (*progress)(int slot);
  // The end of a think (not in the benchmark): the move, mate or stalemate,
  // or the full record.
  void (*final_report)(const ThinkResult& result);
  // Best lines of iterations 1 to 5 are reported too.
  bool short_iterations;
  // With several lines wanted: line k (from 1) of iteration depth is in row
  // 0 of pv_table.
  void (*numbered_line)(int depth, int k, int score);
};

extern ThinkHooks think_hooks;  // installed by the interface that runs the search

// Chooses a move for the side to move within limits (or, analysing or
// pondering, searches until stopped) and hands back what it found.
ThinkResult think(const SearchLimits& limits);
// The same with the steps and the time policy of row instead of the style
// in force's.
ThinkResult think(const SearchLimits& limits, const StyleRow& row);

// The opponent played the move a ponder search expected: from now on the
// search is a normal one with the budget its limits keep for the hit.
void ponder_hit();

// The search's poll: input through the hook, then the deadline rule. Returns
// 1 when the running search must stop.
int poll_interrupt();

}  // namespace zq
