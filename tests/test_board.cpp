// Start-up: the key generator, the Zobrist keys, the square tables, the
// new-game state, and the board diagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "search/start_up.h"
#include "search/tt.h"
#include "tests/engine_fixture.h"
#include "console/board_display.h"
#include "protocol/protocol.h"

namespace zq {
namespace {

// The generator's first two numbers, drawn before main and so before any
// init_engine of this test binary.
const uint64_t first_draws[2] = {rand64(), rand64()};

TEST(Generator, FirstNumbersComeFromTheSeeds) {
  // Entry 54 plus entry 23 of the seeds.
  EXPECT_EQ(first_draws[0], 0x1039b11bfULL);
  EXPECT_EQ(first_draws[0], 0x8eaf6d15ULL + 0x74eba4aaULL);
  // The second one is also a sum of two seeds, each below 2^32.
  EXPECT_LT(first_draws[1], 1ULL << 33);
  EXPECT_NE(first_draws[1], first_draws[0]);
}

class Keys : public EngineTest {};

// The generator is additive with lags 24 and 55, so 55 consecutive numbers
// predict all later ones; init_engine must build its keys from the next
// numbers, two a key (the second one high), in table order.
TEST_F(Keys, InitEngineDrawsEveryKeyInOrder) {
  std::vector<uint64_t> r;
  for (int i = 0; i < 55; i++) r.push_back(rand64());
  const int keys = 14 * 99 + 1 + 99;
  for (int i = 0; i < 2 * keys; i++) {
    const size_t n = r.size();
    r.push_back(r[n - 55] + r[n - 24]);
  }
  free_tables();
  init_engine();
  size_t next = 55;
  auto key = [&]() {
    uint64_t lo = r[next] & 0xFFFFFFFFULL, hi = r[next + 1] & 0xFFFFFFFFULL;
    next += 2;
    return (hi << 32) | lo;
  };
  for (int row = 0; row < 14; row++)
    for (int sq = 0; sq <= 98; sq++) ASSERT_EQ(zobrist_piece[row][sq], key()) << row << " " << sq;
  EXPECT_EQ(zobrist_piece[0][99], 0u);
  EXPECT_EQ(zobrist_side, key());
  for (int sq = 0; sq <= 98; sq++) ASSERT_EQ(zobrist_ep[sq], key()) << sq;
}

TEST_F(Keys, NewGameDrawsNewKeysButAFenOfItMatchesTheNewGame) {
  const uint64_t first_game = hash_key;
  free_tables();
  init_engine();
  const uint64_t second_game = hash_key;
  EXPECT_NE(first_game, second_game);
  parse_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(hash_key, second_game);
}

TEST_F(Keys, ComputedKeyCoversMenSideAndEnPassantOnly) {
  const uint64_t start = hash_key;
  uint64_t expect = zobrist_side;
  for (int sq = 21; sq <= 98; sq++)
    if (board[sq] != EMPTY && board[sq] != OFFBOARD) expect ^= zobrist_piece[board[sq] + 7][sq];
  EXPECT_EQ(start, expect);
  side = BLACK;
  compute_hash_key();
  EXPECT_EQ(hash_key, start ^ zobrist_side);
  ep_square = E3;
  compute_hash_key();
  EXPECT_EQ(hash_key, start ^ zobrist_side ^ zobrist_ep[E3]);
  // Castling rights and clocks are not in the key.
  square_moves[E1] = 5;
  fifty_clock = 40;
  compute_hash_key();
  EXPECT_EQ(hash_key, start ^ zobrist_side ^ zobrist_ep[E3]);
}

class StartUp : public EngineTest {};

TEST_F(StartUp, SquareDistance) {
  EXPECT_EQ(square_distance[A1][H8], 7);
  EXPECT_EQ(square_distance[E1][E8], 7);
  EXPECT_EQ(square_distance[A1][20], 0);
  EXPECT_EQ(square_distance[A1][30], 16);
  EXPECT_EQ(square_distance[E4][E5], 1);
  EXPECT_EQ(square_distance[E4][E4], 0);
  EXPECT_EQ(square_distance[B2][D7], 5);
  for (int a = 21; a <= 98; a++)
    for (int b = 21; b <= 98; b++) {
      if (!on_board(a) || !on_board(b)) {
        ASSERT_EQ(square_distance[a][b], 16) << a << " " << b;
        continue;
      }
      int dr = std::abs(a / 10 - b / 10), df = std::abs(a % 10 - b % 10);
      ASSERT_EQ(square_distance[a][b], std::max(dr, df)) << a << " " << b;
    }
}

TEST_F(StartUp, FlipSquareMirrorsTheRank) {
  EXPECT_EQ(flip_square[A1], A8);
  EXPECT_EQ(flip_square[E2], E7);
  EXPECT_EQ(flip_square[H8], H1);
  EXPECT_EQ(flip_square[0], 110);
  for (int sq = 0; sq < 120; sq++) EXPECT_EQ(flip_square[flip_square[sq]], sq);
}

TEST_F(StartUp, NewGameState) {
  // Disturb everything a new game sets, then start one.
  parse_fen("4k3/8/8/8/8/8/8/4K3 b - -");
  time_limit_ms = 5;
  max_depth = 3;
  moves_to_go = 7;
  engine_side = WHITE;
  analyze_mode = ponder_enabled = force_mode = 1;
  set_protocol(Protocol::CECP);
  free_tables();
  init_engine();

  EXPECT_EQ(std::memcmp(board, start_position, sizeof board), 0);
  for (int sq = 21; sq <= 98; sq++) EXPECT_EQ(square_moves[sq], 0) << sq;
  EXPECT_EQ(white_king_sq, E1);
  EXPECT_EQ(black_king_sq, E8);
  EXPECT_EQ(white_castled, 0);
  EXPECT_EQ(black_castled, 0);
  EXPECT_EQ(side, WHITE);
  EXPECT_EQ(ep_square, 0);
  EXPECT_EQ(fifty_clock, 0);
  EXPECT_EQ(game_ply, 0);
  EXPECT_EQ(ply, 0);
  EXPECT_EQ(move_start[0], 0);
  EXPECT_EQ(white_pawns, 8);
  EXPECT_EQ(black_pawns, 8);
  EXPECT_EQ(white_pieces, 7);
  EXPECT_EQ(black_pieces, 7);
  EXPECT_EQ(white_material, 4130);
  EXPECT_EQ(black_material, 4130);
  EXPECT_EQ(max_depth, 60);
  EXPECT_EQ(time_limit_ms, 20000);
  EXPECT_EQ(moves_to_go, 20);
  EXPECT_EQ(engine_side, BLACK);
  EXPECT_EQ(test_mode, 0);
  EXPECT_EQ(analyze_mode, 0);
  EXPECT_EQ(ponder_enabled, 0);
  EXPECT_EQ(force_mode, 0);
  EXPECT_EQ(protocol, Protocol::CECP);  // a new game leaves the protocol mode alone
  set_protocol(Protocol::CONSOLE);
  EXPECT_EQ(tt_age, 0);
  ASSERT_NE(tt, nullptr);
  EXPECT_EQ(tt_entries, 6710886u);
  EXPECT_EQ(tt[0].key, 0u);
  EXPECT_EQ(tt[tt_entries - 1].key, 0u);
  const uint64_t key = hash_key;
  compute_hash_key();
  EXPECT_EQ(hash_key, key);
}

std::string diagram() {
  ::testing::internal::CaptureStdout();
  print_board();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

TEST_F(StartUp, DiagramOfTheStartPosition) {
  const std::string sep = "   +---+---+---+---+---+---+---+---+\n";
  std::string expect = "\n" + sep;
  expect += " 8 |*T |*C |*A |*D |*R |*A |*C |*T |\n" + sep;
  expect += " 7 |*P |*P |*P |*P |*P |*P |*P |*P |\n" + sep;
  for (int rank = 6; rank >= 3; rank--)
    expect += " " + std::to_string(rank) + " |   |   |   |   |   |   |   |   |\n" + sep;
  expect += " 2 | P | P | P | P | P | P | P | P |\n" + sep;
  expect += " 1 | T | C | A | D | R | A | C | T |\n" + sep;
  expect += "     a   b   c   d   e   f   g   h \n\n";
  EXPECT_EQ(diagram(), expect + " BLANCAS JUEGAN \n");

  // With Black to move the last line says so.
  side = BLACK;
  EXPECT_EQ(diagram(), expect + " NEGRAS JUEGAN  \n");
}

TEST_F(StartUp, DiagramShowsOnlyThePlayingSquares) {
  set_up_unchecked("7k/8/8/8/8/8/8/K6Q w - -");
  const std::string d = diagram();
  EXPECT_NE(d.find(" 8 |   |   |   |   |   |   |   |*R |\n"), std::string::npos) << d;
  EXPECT_NE(d.find(" 1 | R |   |   |   |   |   |   | D |\n"), std::string::npos) << d;
  // Nine lines of separators, eight ranks, the files, and nothing wider.
  size_t lines = 0;
  for (size_t at = 0; (at = d.find('\n', at)) != std::string::npos; at++) lines++;
  EXPECT_EQ(lines, 1u + 17u + 2u + 1u);
}

}  // namespace
}  // namespace zq
