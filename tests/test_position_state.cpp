// The position as one value: a saved position comes back in every field, and
// the start of a game is the same from wherever it is set up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/init.h"
#include "core/position.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "notation/move_text.h"

namespace zq {
namespace {

// Every position global, listed here apart from save_position and
// restore_position, so that a field they leave out shows up.
struct Field {
  const char* name;
  const void* address;
  size_t size;
};

std::vector<Field> position_fields() {
  return {{"board", board, sizeof board},
          {"side", &side, sizeof side},
          {"white_king_sq", &white_king_sq, sizeof white_king_sq},
          {"black_king_sq", &black_king_sq, sizeof black_king_sq},
          {"ep_square", &ep_square, sizeof ep_square},
          {"fifty_clock", &fifty_clock, sizeof fifty_clock},
          {"game_ply", &game_ply, sizeof game_ply},
          {"ply", &ply, sizeof ply},
          {"square_moves", square_moves, sizeof square_moves},
          {"white_castled", &white_castled, sizeof white_castled},
          {"black_castled", &black_castled, sizeof black_castled},
          {"white_pawns", &white_pawns, sizeof white_pawns},
          {"black_pawns", &black_pawns, sizeof black_pawns},
          {"white_pieces", &white_pieces, sizeof white_pieces},
          {"black_pieces", &black_pieces, sizeof black_pieces},
          {"white_material", &white_material, sizeof white_material},
          {"black_material", &black_material, sizeof black_material},
          {"hash_key", &hash_key, sizeof hash_key},
          {"men", men, sizeof men}};
}

std::vector<std::string> field_bytes() {
  std::vector<std::string> out;
  for (const Field& f : position_fields()) out.emplace_back(static_cast<const char*>(f.address), f.size);
  return out;
}

// A saved state with its padding zeroed, so that two of them compare as bytes.
PositionState saved_state() {
  PositionState s;
  std::memset(&s, 0, sizeof s);
  save_position(&s);
  return s;
}

void play(const char* text) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s", text);
  ASSERT_TRUE(static_cast<bool>(parse_move(buf))) << text;
}

class PositionStateTest : public EngineTest {};

TEST_F(PositionStateTest, RestoreBringsBackEveryField) {
  // Both wings open, Black to move with an en-passant capture on e3.
  ASSERT_TRUE(parse_fen("r3k2r/8/8/8/3p4/8/4P3/R3K2R w KQkq - 0 1"));
  play("e2e4");
  const std::vector<std::string> first = field_bytes();
  const PositionState saved = saved_state();

  // Bare kings elsewhere, no wing open, White to move, as deep in a search.
  ASSERT_TRUE(parse_fen("8/8/8/8/8/8/8/K6k w - - 0 1"));
  play("a1b1");
  play("h1g1");
  ply = 5;
  const std::vector<std::string> second = field_bytes();
  const std::vector<Field> fields = position_fields();
  // The two positions differ in every field, so each one is seen to come back.
  for (size_t i = 0; i < fields.size(); i++) EXPECT_NE(first[i], second[i]) << fields[i].name;

  restore_position(saved);
  const std::vector<std::string> restored = field_bytes();
  for (size_t i = 0; i < fields.size(); i++) EXPECT_EQ(first[i], restored[i]) << fields[i].name;
  verify_position("restore_position");
  const PositionState again = saved_state();
  EXPECT_EQ(std::memcmp(&saved, &again, sizeof saved), 0);
}

TEST_F(PositionStateTest, StartPositionIsTheNewGameOne) {
  const PositionState new_game = saved_state();
  ASSERT_TRUE(parse_fen("r3k2r/8/8/8/3p4/8/4P3/R3K2R w KQkq - 0 1"));
  play("e2e4");
  setup_start_position();
  const PositionState reset = saved_state();
  EXPECT_EQ(std::memcmp(&new_game, &reset, sizeof reset), 0);
  EXPECT_EQ(move_start[0], 0);
  EXPECT_EQ(move_top, 0);
}

}  // namespace
}  // namespace zq
