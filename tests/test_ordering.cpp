// Ordering scores given at generation: hash move, killers, history, and the
// capture bands with their defender test.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "core/style.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "moves/picker.h"
#include "moves/quiescence_moves.h"
#include "search/memory.h"
#include "search/start_up.h"
#include "search/style_row.h"
#include "search/tt.h"
#include "tests/engine_fixture.h"
#include "notation/move_text.h"

namespace zq {
namespace {

class Ordering : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    clear_memories();
  }
  static void clear_memories() {
    hash_move = ShortMove{0, 0, 0, 0, 0};
    clear_move_memories();
    std::memset(pv_table, 0, sizeof pv_table);
    std::memset(continuation_history, 0, sizeof continuation_history);
    std::memset(capture_history, 0, sizeof capture_history);
  }
};

int sq(const char* t) { return (t[0] - 'a' + 1) + 10 * (t[1] - '1' + 2); }
ShortMove short_move(const char* t) { return t ? ShortMove{sq(t), sq(t + 2), 0, 0, 0} : ShortMove{0, 0, 0, 0, 0}; }

TEST_F(Ordering, ScoresOfTheMainGenerator) {
  struct Case {
    const char* fen;
    const char* move;  // coordinate text, with the promotion letter
    int expected;
    const char* hash = nullptr;  // the table's move for this position
    const char* killer1 = nullptr;
    const char* killer2 = nullptr;
    const char* killer3 = nullptr;
    int history = 0;  // history of the move itself
  } cases[] = {
      // Captures of a dearer man: 1,850,000 + 16 victim - attacker.
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 1865740},
      {"4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4d5", 1855020},
      // Even captures (knight and bishop count as even) and the king's.
      {"4k3/8/8/3b4/8/4N3/8/4K3 w - -", "e3d5", 1844960},
      {"4k3/8/8/3n4/8/5B2/8/4K3 w - -", "f3d5", 1844790},
      {"4k3/8/8/3r4/8/8/8/3RK3 w - -", "d1d5", 1847800},
      {"4k3/8/8/8/8/8/3p4/4K3 w - -", "e1d2", 1839600},
      {"4k3/8/8/8/8/8/3pp3/4K3 w - -", "e1d2", 1839600},  // defended, still the king's band
      // Cheaper victims, undefended or defended by the kinds that count.
      {"4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1840610},
      {"4k3/8/4p3/3p4/8/8/8/3QK3 w - -", "d1d5", 1809610},
      {"4k3/8/8/3q4/3P4/2P5/8/4K3 b - -", "d5d4", 1809610},
      {"4k3/8/8/3q4/3P4/4P3/8/4K3 b - -", "d5d4", 1809610},
      {"4k3/8/8/3q4/3P4/8/2P5/4K3 b - -", "d5d4", 1840610},  // c2 does not guard d4
      {"3rk3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1809610},    // a rook guards a pawn against the queen
      {"4k3/3q4/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1840610},   // queens never count
      {"4k3/8/8/3p4/3Q4/8/8/3rK3 w - -", "d4d5", 1840610},   // the attacker still blocks the rook
      {"4k3/8/8/3p4/8/1b6/8/3RK3 w - -", "d1d5", 1810080},   // rook takes pawn, a bishop guards
      {"4k3/8/8/3n4/1n6/8/8/3RK3 w - -", "d1d5", 1844600},   // rook takes knight, only pawns count
      {"4k3/8/4p3/3n4/8/8/8/3RK3 w - -", "d1d5", 1813600},
      {"3rk3/8/8/3r4/8/8/8/3QK3 w - -", "d1d5", 1847330},    // queen takes rook, rooks do not count
      {"4k3/8/4p3/3r4/8/8/8/3QK3 w - -", "d1d5", 1816330},
      {"4k3/8/4p3/3p4/8/5B2/8/4K3 w - -", "f3d5", 1810270},  // bishop takes pawn guarded by a pawn
      {"4k3/8/8/3p4/1n6/5B2/8/4K3 w - -", "f3d5", 1841270},  // a knight does not count there
      // Promotions with capture: the capture's score, +10,000 queen, +5,000 knight.
      {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8q", 1868220},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8r", 1858220},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8b", 1858220},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8n", 1863220},
      // Quiet promotions: the quiet score, raised for queen and knight.
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", 1900000, "e7e8"},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8r", 1900000, "e7e8"},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8b", 1900000, "e7e8"},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", 1900000, "e7e8"},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", 1850000, nullptr, nullptr, nullptr, nullptr, 500},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8r", 500, nullptr, nullptr, nullptr, nullptr, 500},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8b", 500, nullptr, nullptr, nullptr, nullptr, 500},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", 1820000, nullptr, nullptr, nullptr, nullptr, 500},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8r", 1830000, nullptr, nullptr, "e7e8"},
      // Quiet moves: hash move, then the killers in turn, then history.
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 1900000, "e2e4", nullptr, "e2e4"},
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 1860000, nullptr, "e2e4", "e2e4"},
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 1830000, nullptr, nullptr, "e2e4", "e2e4"},
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 1810000, nullptr, nullptr, nullptr, "e2e4", 77},
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 1234, "e2e3", "e2e3", "e1d1", "e1f1", 1234},
      {"4k3/8/8/8/8/8/8/4K3 b - -", "e8d7", 4321, nullptr, nullptr, nullptr, nullptr, 4321},
      // Captures look at the hash move and killer1 only.
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 1900000, "e4d5"},
      {"4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1860000, nullptr, "d1d5"},
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 1865740, nullptr, nullptr, "e4d5", "e4d5"},
      // En passant has its own fixed score.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 1840000, "e5d6", "e5d6"},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    clear_memories();
    hash_move = short_move(c.hash);
    killer1[0] = short_move(c.killer1);
    killer2[0] = short_move(c.killer2);
    killer3[0] = short_move(c.killer3);
    history[history_row(side)][sq(c.move)][sq(c.move + 2)] = c.history;
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    int score = -1;
    for (int i = move_start[0]; i < move_start[1]; i++)
      if (std::string(coordinate_text(i)) == c.move) score = move_list[i].score;
    EXPECT_EQ(score, c.expected) << c.fen << " " << c.move;
  }
}

// The strong style's counter move: the reply that last refuted the move
// just made ranks under the killers and over history; classic's row has none.
TEST_F(Ordering, CounterMoveOfTheStrongStyle) {
  struct Case {
    Style style;
    const char* killer3;
    int expected;
  } cases[] = {
      {Style::strong, nullptr, SCORE_COUNTER},
      {Style::strong, "e8d7", SCORE_KILLER3},
      {Style::classic, nullptr, 0},
  };
  const SearchSteps kept = search_steps;
  for (const Case& c : cases) {
    search_steps = style_row(c.style).steps;
    parse_fen("4k3/8/8/8/8/8/4P3/4K3 w - -");
    clear_memories();
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    int index = -1;
    for (int i = move_start[0]; i < move_start[1]; i++)
      if (std::string(coordinate_text(i)) == "e2e4") index = i;
    ASSERT_GE(index, 0);
    make_move(index);
    counter_move[board[sq("e4")] + 6][sq("e4")] = short_move("e8d7");
    killer3[ply] = short_move(c.killer3);
    generate_moves();
    int score = -1;
    for (int i = move_start[ply]; i < move_start[ply + 1]; i++)
      if (std::string(coordinate_text(i)) == "e8d7") score = move_list[i].score;
    unmake_move();
    EXPECT_EQ(score, c.expected) << style_name(c.style);
  }
  search_steps = kept;
}

// The malus never takes a move's history down to the score that marks a
// move as picked: a king with every move refuted a thousand times still
// has each of them picked, the worst last.
TEST_F(Ordering, LowestHistoryIsStillPicked) {
  parse_fen("4k3/8/8/8/8/8/8/4K3 w - -");
  ply = 0;
  for (int n = 0; n < 1000; n++) lower_history(sq("e1"), sq("d1"), 961);
  lower_history(sq("e1"), sq("f1"), 5);
  EXPECT_EQ(history[history_row(side)][sq("e1")][sq("d1")], HISTORY_FLOOR);
  move_start[0] = 0;
  generate_moves();
  start_picking();
  std::string order;
  for (int index; (index = pick_next()) >= 0;) order += std::string(coordinate_text(index)) + " ";
  EXPECT_EQ(order, "e1d2 e1e2 e1f2 e1f1 e1d1 ");
}

// Plays the moves given as coordinate text from the position set up, each
// generated and made at the next ply.
void play_line(std::initializer_list<const char*> moves) {
  ply = 0;
  move_start[0] = 0;
  for (const char* text : moves) {
    generate_moves();
    int index = -1;
    for (int i = move_start[ply]; i < move_start[ply + 1]; i++)
      if (std::string(coordinate_text(i)) == text) index = i;
    ASSERT_GE(index, 0) << text;
    make_move(index);
  }
}

// The score of the move given as coordinate text in a fresh generation at
// the current ply, -1 if it is not generated.
int generated_score(const char* text) {
  generate_moves();
  for (int i = move_start[ply]; i < move_start[ply + 1]; i++)
    if (std::string(coordinate_text(i)) == text) return move_list[i].score;
  return -1;
}

// The style's row, and for the strong style its ordering steps that games
// have not yet kept (continuation and capture histories, gravity, history
// in the reductions) turned on, as the strong row will have them once kept.
SearchSteps ordering_row(Style style) {
  SearchSteps steps = style_row(style).steps;
  if (style == Style::strong)
    steps.continuation_history = steps.history_gravity = steps.capture_history = steps.history_reductions = true;
  return steps;
}

// The strong style's quiet score adds to history what the move did after
// the moves one and two plies back; the man of the move two plies back is
// the one the reply took. Classic reads history alone.
TEST_F(Ordering, ContinuationHistoriesOfTheStrongStyle) {
  struct Case {
    Style style;
    const char* move;  // White's third-ply move, coordinate text
    int expected;
  } cases[] = {
      {Style::strong, "h1g1", 100 + 20 + 3},
      {Style::strong, "h1h2", 100 + 20 + 3},  // the same rows at another square
      {Style::classic, "h1g1", 100},
  };
  const SearchSteps kept = search_steps;
  for (const Case& c : cases) {
    search_steps = ordering_row(c.style);
    // The knight goes to c3 and the bishop takes it there.
    parse_fen("4k3/8/5b2/8/8/8/8/1N5K w - -");
    clear_memories();
    play_line({"b1c3", "f6c3"});
    const int c3 = square_bit(sq("c3")), to = square_bit(sq(c.move + 2));
    history[history_row(side)][sq(c.move)][sq(c.move + 2)] = 100;
    continuation_history[-BISHOP + 6][c3][KING + 6][to] = 20;
    continuation_history[KNIGHT + 6][c3][KING + 6][to] = 3;
    continuation_history[BISHOP + 6][c3][KING + 6][to] = 1000;  // no such move was made
    EXPECT_EQ(generated_score(c.move), c.expected) << style_name(c.style) << " " << c.move;
    unmake_move();
    unmake_move();
  }
  search_steps = kept;
}

// The strong style's capture history moves a capture within its band by a
// sixteenth of its value; classic's captures score by victim and taker alone.
TEST_F(Ordering, CaptureHistoryOfTheStrongStyle) {
  struct Case {
    Style style;
    const char* fen;
    const char* move;
    int history;  // capture_history of the move
    int expected;
  } cases[] = {
      {Style::strong, "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 1600, 1865740 + 100},
      {Style::strong, "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", -1600, 1865740 - 100},
      {Style::strong, "4k3/8/4p3/3p4/8/8/8/3QK3 w - -", "d1d5", -HISTORY_CAP, 1809610 - 625},  // defended
      {Style::classic, "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 1600, 1865740},
  };
  const SearchSteps kept = search_steps;
  for (const Case& c : cases) {
    search_steps = ordering_row(c.style);
    parse_fen(c.fen);
    clear_memories();
    capture_history[board[sq(c.move)] + 6][square_bit(sq(c.move + 2))][kind_of(board[sq(c.move + 2)])] =
        static_cast<int16_t>(c.history);
    ply = 0;
    move_start[0] = 0;
    EXPECT_EQ(generated_score(c.move), c.expected) << style_name(c.style) << " " << c.fen;
  }
  search_steps = kept;
}

// The strong style's updates draw each memory back by its own size: a
// thousand refutations take a move's history and continuation entries to
// the bound and no further, a thousand successes to the other bound, and a
// move at the lowest is still picked, last.
TEST_F(Ordering, StrongHistoriesStayWithinTheirBound) {
  const SearchSteps kept = search_steps;
  search_steps = ordering_row(Style::strong);
  parse_fen("4k3/8/8/8/8/8/8/4K3 w - -");
  play_line({"e1e2", "e8e7", "e2e1", "e7e8"});
  int16_t(*row1)[64] = continuation_row(1);
  int16_t(*row2)[64] = continuation_row(2);
  ASSERT_NE(row1, nullptr);
  ASSERT_NE(row2, nullptr);
  const int d1 = square_bit(sq("d1")), f1 = square_bit(sq("f1"));
  for (int n = 0; n < 1000; n++) {
    update_quiet_memories(sq("e1"), sq("d1"), -quiet_bonus(30), row1, row2);
    update_quiet_memories(sq("e1"), sq("f1"), quiet_bonus(30), row1, row2);
  }
  EXPECT_EQ(history[history_row(side)][sq("e1")][sq("d1")], -HISTORY_CAP);
  EXPECT_EQ(row1[KING + 6][d1], -HISTORY_CAP);
  EXPECT_EQ(row2[KING + 6][d1], -HISTORY_CAP);
  EXPECT_EQ(history[history_row(side)][sq("e1")][sq("f1")], HISTORY_CAP);
  EXPECT_EQ(row1[KING + 6][f1], HISTORY_CAP);
  EXPECT_EQ(row2[KING + 6][f1], HISTORY_CAP);
  EXPECT_EQ(generated_score("e1d1"), -3 * HISTORY_CAP);
  start_picking();
  std::string order;
  for (int index; (index = pick_next()) >= 0;) order += std::string(coordinate_text(index)) + " ";
  EXPECT_EQ(order, "e1f1 e1d2 e1e2 e1f2 e1d1 ");
  for (int n = 0; n < 4; n++) unmake_move();
  search_steps = kept;
}

// Continuation histories kept without gravity: a move whose history sank
// to its floor and whose rows sank to their bound scores just above the
// mark of a move already picked, and is still picked, last.
TEST_F(Ordering, ContinuationsWithoutGravityStayAbovePicked) {
  const SearchSteps kept = search_steps;
  search_steps = SearchSteps{};
  search_steps.continuation_history = true;
  parse_fen("4k3/8/8/8/8/8/8/4K3 w - -");
  play_line({"e1e2", "e8e7", "e2e1", "e7e8"});
  for (int n = 0; n < 1000; n++) {
    lower_history(sq("e1"), sq("d1"), 961);
    update_continuations(sq("e1"), sq("d1"), -quiet_bonus(30), continuation_row(1), continuation_row(2));
  }
  EXPECT_EQ(history[history_row(side)][sq("e1")][sq("d1")], HISTORY_FLOOR);
  EXPECT_EQ(continuation_row(1)[KING + 6][square_bit(sq("d1"))], -HISTORY_CAP);
  EXPECT_EQ(generated_score("e1d1"), SCORE_PICKED + 1);
  start_picking();
  int picked = 0;
  std::string last;
  for (int index; (index = pick_next()) >= 0; picked++) last = coordinate_text(index);
  EXPECT_EQ(picked, 5);
  EXPECT_EQ(last, "e1d1");
  for (int n = 0; n < 4; n++) unmake_move();
  search_steps = kept;
}

TEST_F(Ordering, ScoresOfQuiescenceCaptures) {
  struct Case {
    const char* fen;
    const char* move;
    int expected;
    bool pv;  // the move is the principal variation's at this ply
  } cases[] = {
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 19100, false},
      {"4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 400, false},
      {"4k3/8/8/8/8/8/3p4/4K3 w - -", "e1d2", -3400, false},
      {"4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1880000, true},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    clear_memories();
    if (c.pv) pv_table[0][0] = short_move(c.move);
    move_top = 0;
    generate_quiescence_moves();
    int found = -1;
    for (int i = 0; i < move_top; i++)
      if (move_list[i].from == sq(c.move) && move_list[i].to == sq(c.move + 2)) found = i;
    ASSERT_GE(found, 0) << c.fen << " " << c.move;
    EXPECT_EQ(move_list[found].score, c.expected) << c.fen << " " << c.move;
    EXPECT_EQ(move_list[found].captured, board[sq(c.move + 2)] < 0 ? -board[sq(c.move + 2)] : board[sq(c.move + 2)]);
  }
}

}  // namespace
}  // namespace zq
