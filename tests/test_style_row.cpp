// The style's row: each step of the strong search is one switch that turns
// alone on and off, the search reads the row and not the style, and every
// root search asks the row's time policy before an iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/search_steps.h"
#include "core/style.h"
#include "moves/move_memories.h"
#include "moves/ordering.h"
#include "search/limits.h"
#include "search/pruning.h"
#include "search/start_up.h"
#include "search/style_row.h"
#include "search/think.h"
#include "search/threads.h"
#include "tests/engine_fixture.h"

namespace zq {
namespace {

// Middle games and an ending where each step changes the tree at depth 6.
const char* const positions[] = {
    "r1bqkb1r/pp3pp1/2nppn2/7p/3NP1PP/2N5/PPP2P2/R1BQKBR1 w Qkq -",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - -",
    "r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - -",
    "8/8/2R5/1p2qp1k/1P2r3/2PQ2P1/5K2/8 w - -",
};

class StyleRowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    set_threads(1);
    kept_hooks = think_hooks;
    think_hooks = ThinkHooks{};
  }
  void TearDown() override {
    think_hooks = kept_hooks;
    bench_mode = 0;
    search_steps = SearchSteps{};
  }

  // Nodes of fixed-depth searches of every position from empty tables,
  // each under the row, or under the style in force when row is null.
  // slot_fill: what the evaluation slots hold before each search.
  static uint64_t nodes_of(const StyleRow* row, int depth = 6, int slot_fill = 0) {
    uint64_t total = 0;
    bench_mode = 1;
    for (const char* fen : positions) {
      EXPECT_EQ(parse_fen(fen), 1) << fen;
      clear_hash_tables();
      clear_move_memories();
      // A node in check leaves its evaluation slot as the last search left
      // it, and quiescence orders by the last line: every search starts
      // from the same.
      std::fill(std::begin(static_eval), std::end(static_eval), slot_fill);
      std::fill(std::begin(line_eval), std::end(line_eval), slot_fill);
      std::memset(pv_table, 0, sizeof pv_table);
      SearchLimits limits;
      limits.depth = depth;
      if (row)
        think(limits, *row);
      else
        think(limits);
      total += total_nodes();
    }
    bench_mode = 0;
    return total;
  }

  ThinkHooks kept_hooks{};
};

// The search's weights stay the classic ones: only the steps differ.
TEST_F(StyleRowTest, EachStrongStepTurnsAloneOnAndOff) {
  // A step that acts only on deep nodes is tried at a depth that has them.
  // A step that games did not keep stays off in the strong row too, and
  // turns alone on there.
  struct Step {
    const char* name;
    bool SearchSteps::*field;
    int depth;
    bool strong;  // on in the strong row
  } steps[] = {
      {"internal iterative reduction", &SearchSteps::reduce_unknown, 6, true},
      {"counter move", &SearchSteps::counter_move, 6, true},
      {"history malus", &SearchSteps::history_malus, 6, true},
      {"reductions by node", &SearchSteps::node_reductions, 6, true},
      {"singular extension", &SearchSteps::singular_extension, 9, true},
      {"deeper static null move", &SearchSteps::deep_static_null, 7, false},
      {"scaled null move", &SearchSteps::scaled_null_move, 7, false},
      {"late-move pruning", &SearchSteps::late_move_pruning, 6, false},
      {"exchange pruning of captures", &SearchSteps::see_capture_pruning, 6, false},
      {"history pruning", &SearchSteps::history_pruning, 6, false},
      {"continuation histories", &SearchSteps::continuation_history, 6, true},
      {"history by depth and gravity", &SearchSteps::history_gravity, 6, true},
      {"capture history", &SearchSteps::capture_history, 6, true},
      {"history in the reductions", &SearchSteps::history_reductions, 6, true},
      {"improving on the line", &SearchSteps::improving_on_line, 9, false},
      {"aspiration root", &SearchSteps::aspiration_root, 7, false},
      {"reductions from two plies", &SearchSteps::shallow_reductions, 6, false},
  };
  const StyleRow none = style_row(Style::classic);
  const StyleRow every = style_row(Style::strong);
  ASSERT_NE(nodes_of(&none), nodes_of(&every));
  // Both rows' nodes at each depth, searched once.
  uint64_t base_none_at[16] = {}, base_every_at[16] = {};
  for (const Step& s : steps) {
    EXPECT_FALSE(none.steps.*s.field) << s.name << ": classic's row has it";
    EXPECT_EQ(every.steps.*s.field, s.strong) << s.name << ": the strong row differs";
    StyleRow alone_on = none;
    alone_on.steps.*s.field = true;
    ASSERT_LT(s.depth, 16);
    if (!base_none_at[s.depth]) {
      base_none_at[s.depth] = nodes_of(&none, s.depth);
      base_every_at[s.depth] = nodes_of(&every, s.depth);
    }
    const uint64_t base_none = base_none_at[s.depth], base_every = base_every_at[s.depth];
    EXPECT_NE(nodes_of(&alone_on, s.depth), base_none) << s.name << " alone on changed nothing";
    StyleRow alone_off = every;
    alone_off.steps.*s.field = !s.strong;
    EXPECT_NE(nodes_of(&alone_off, s.depth), base_every) << s.name << " alone turned in the strong row changed nothing";
  }
}

// improving compares a node's evaluation with its own line's: whatever the
// slots held before the search (a past search's values), the tree is the
// same. Without the step it is not: the root and its replies leave their
// slots as they were, so do nodes in check, and a pass reads the other
// side's value.
TEST_F(StyleRowTest, ImprovingReadsOnlyItsOwnLine) {
  StyleRow every = style_row(Style::strong);
  every.steps.improving_on_line = true;
  StyleRow old_slots = every;
  old_slots.steps.improving_on_line = false;
  EXPECT_EQ(nodes_of(&every, 7, 20000), nodes_of(&every, 7, -20000));
  EXPECT_NE(nodes_of(&old_slots, 7, 20000), nodes_of(&old_slots, 7, -20000));
}

// The search reads its row, never the style: with the weights unchanged,
// each row searches the same whichever style is in force, and a think
// without a row searches with its style's.
TEST_F(StyleRowTest, TheSearchReadsTheRowNotTheStyle) {
  const Style kept = play_style;
  const StyleRow none = style_row(Style::classic);
  const StyleRow every = style_row(Style::strong);
  play_style = Style::classic;
  const uint64_t nodes_none = nodes_of(&none);
  const uint64_t nodes_every = nodes_of(&every);
  for (const Style style : {Style::classic, Style::strong}) {
    play_style = style;
    EXPECT_EQ(nodes_of(&none), nodes_none) << style_name(style);
    EXPECT_EQ(nodes_of(&every), nodes_every) << style_name(style);
    EXPECT_EQ(nodes_of(nullptr), style == Style::strong ? nodes_every : nodes_none) << style_name(style);
  }
  play_style = kept;
}

// A policy that lets iterations start up to the third and keeps the
// iterations it was asked about.
std::vector<int> asked;
bool up_to_three(int n, int64_t) {
  asked.push_back(n);
  return n <= 3;
}
void no_news(int) {}
bool never_stop(int64_t) { return false; }
const TimePolicy three_iterations = {up_to_three, no_news, never_stop, false, nullptr};

// The normal search, the lines of MultiPV and the strength limit all start
// their iterations as the row's policy says (MultiPV used to ask classic's
// budget whatever the style).
TEST_F(StyleRowTest, EveryRootSearchAsksTheRowBeforeAnIteration) {
  struct Case {
    const char* name;
    int lines, strength_elo;
  } cases[] = {{"one line", 1, 0}, {"MultiPV 3", 3, 0}, {"strength 2100", 1, 2100}};
  for (const Case& c : cases) {
    ASSERT_EQ(parse_fen("r1bqkb1r/pp3pp1/2nppn2/7p/3NP1PP/2N5/PPP2P2/R1BQKBR1 w Qkq -"), 1);
    clear_hash_tables();
    clear_move_memories();
    asked.clear();
    SearchLimits limits;
    limits.depth = 12;
    limits.lines = c.lines;
    limits.strength_elo = c.strength_elo;
    const StyleRow row{SearchSteps{}, &three_iterations};
    const ThinkResult r = think(limits, row);
    EXPECT_EQ(r.depth, 3) << c.name;
    ASSERT_FALSE(asked.empty()) << c.name;
    EXPECT_EQ(asked.back(), 4) << c.name;
  }
}

// A policy that lets every iteration start until a root fail-low and stops
// the search at the first poll after it, keeping the move that was best
// then (the wider pass may end before a poll: no iteration follows it).
int failed_low_at = 0;
bool proved_after_fail_low = false;
Move best_before_fail_low{};
bool until_fail_low(int, int64_t) { return failed_low_at == 0; }
void note_new_best(int) {
  if (failed_low_at) proved_after_fail_low = true;
}
bool stop_after_fail_low(int64_t) { return failed_low_at != 0; }
void note_fail_low(int n, int) {
  if (failed_low_at) return;
  failed_low_at = n;
  best_before_fail_low = move_list[0];
}
const TimePolicy stopped_on_fail_low = {until_fail_low, note_new_best, stop_after_fail_low, false, note_fail_low};

// The aspiration root: a fail-low tells the time policy, and a search
// stopped in the wider window that follows plays the move that was best
// before it. These positions'
// first moves are refuted deeper. The root without the step never fails
// low: its first move's window is open below once it fails.
TEST_F(StyleRowTest, AFailLowKeepsTheBestMoveUntilAnotherIsProved) {
  const char* const fens[] = {
      "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - -",
      "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq -",
      "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
      "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - -",
  };
  int fail_lows = 0;
  for (const bool on : {true, false}) {
    for (const char* fen : fens) {
      ASSERT_EQ(parse_fen(fen), 1) << fen;
      clear_hash_tables();
      clear_move_memories();
      failed_low_at = 0;
      proved_after_fail_low = false;
      SearchLimits limits;
      limits.depth = 11;
      StyleRow row = style_row(Style::strong);
      row.steps.aspiration_root = on;
      row.time = &stopped_on_fail_low;
      const ThinkResult r = think(limits, row);
      ASSERT_EQ(r.outcome, THINK_MOVE) << fen;
      if (!on) {
        EXPECT_EQ(failed_low_at, 0) << fen;
        continue;
      }
      if (!failed_low_at) continue;
      fail_lows++;
      EXPECT_GE(failed_low_at, 5) << fen;
      const Move& played = move_list[r.slot];
      EXPECT_NE(played.score, SCORE_PICKED) << fen << ": an illegal move";
      if (proved_after_fail_low) continue;
      EXPECT_EQ(played.from, best_before_fail_low.from) << fen;
      EXPECT_EQ(played.to, best_before_fail_low.to) << fen;
      // The iteration before, or this one when a pass of it failed high first.
      EXPECT_GE(r.depth, failed_low_at - 1) << fen;
      EXPECT_LE(r.depth, failed_low_at) << fen;
    }
  }
  EXPECT_GE(fail_lows, 2);
}

}  // namespace
}  // namespace zq
