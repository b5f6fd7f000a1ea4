// FEN set-up: the fields, the castling counters, refused positions and the
// en-passant square.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "search/tt.h"
#include "tests/engine_fixture.h"
#include "ui/perft.h"

namespace zq {
namespace {

class Fen : public EngineTest {};

// parse_fen with its printed output.
std::string set_up(const char* fen, int* accepted = nullptr) {
  ::testing::internal::CaptureStdout();
  int r = parse_fen(fen);
  std::fflush(stdout);
  if (accepted) *accepted = r;
  return ::testing::internal::GetCapturedStdout();
}

// The castling moves generated for the side to move, in order, each made
// and taken back (the checked engine recounts the men after both).
std::string castling_moves() {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  std::string out;
  for (int i = move_start[0]; i < move_start[1]; i++) {
    if (!move_list[i].castling) continue;
    out += std::string(out.empty() ? "" : " ") + coordinate_text(i);
    make_move(i);
    unmake_move();
  }
  return out;
}

TEST_F(Fen, StartPositionMatchesTheNewGame) {
  const uint64_t new_game_key = hash_key;
  EXPECT_EQ(set_up("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  EXPECT_EQ(std::memcmp(board, start_position, sizeof board), 0);
  for (int sq : {E1, A1, H1, E8, A8, H8}) EXPECT_EQ(square_moves[sq], 0) << sq;
  for (int sq : {B1, C1, F1, G1, B8, C8, F8, G8}) EXPECT_EQ(square_moves[sq], 0) << sq;
  EXPECT_EQ(square_moves[D1], 1);
  EXPECT_EQ(square_moves[E4], 1);
  EXPECT_EQ(white_castled, 0);
  EXPECT_EQ(black_castled, 0);
  EXPECT_EQ(fifty_clock, 2);
  EXPECT_EQ(test_mode, 1);
  EXPECT_EQ(game_ply, 0);
  EXPECT_EQ(hash_key, new_game_key);
  EXPECT_EQ(white_material, 4130);
  EXPECT_EQ(black_pieces, 7);
}

TEST_F(Fen, BareKingsBlackToMove) {
  parse_fen("4k3/8/8/8/8/8/8/4K3 b - -");
  EXPECT_EQ(side, BLACK);
  EXPECT_EQ(white_castled, 1);
  EXPECT_EQ(black_castled, 1);
  for (int sq = 21; sq <= 98; sq++) ASSERT_EQ(square_moves[sq], 1) << sq;
  EXPECT_EQ(white_pawns + white_pieces + white_material, 0);
  EXPECT_EQ(black_pawns + black_pieces + black_material, 0);
  EXPECT_EQ(white_king_sq, E1);
  EXPECT_EQ(black_king_sq, E8);
}

// Only a wing whose letter was given may castle, and only while its king and
// rook stand on their home squares.
TEST_F(Fen, CastlingRightsFollowTheLettersAndTheMen) {
  struct Case {
    const char* fen;
    const char* castling;  // castling moves generated, in order
    int white_castled, black_castled;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w K -", "e1g1", 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Q -", "e1c1", 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1 e1c1", 0, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w kq -", "", 1, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w - -", "", 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b K -", "", 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b q -", "e8c8", 1, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b kq -", "e8g8 e8c8", 1, 0},
      // The king off its square: no castling whatever the letters say.
      {"r3k2r/8/8/8/8/8/8/R4K1R w KQ -", "", 0, 1},
      {"r4k1r/8/8/8/8/8/8/R3K2R b kq -", "", 1, 0},
      // A corner without its rook, or with another man.
      {"r3k2r/8/8/8/8/8/8/4K2R w KQ -", "e1g1", 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2N w KQ -", "e1c1", 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2b w KQ -", "e1c1", 0, 1},
      {"n3k2b/8/8/8/8/8/8/4K3 b kq -", "", 1, 0},
      {"r3k2r/8/8/8/8/8/8/4K3 w KQ -", "", 0, 1},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    EXPECT_EQ(castling_moves(), c.castling) << c.fen;
    EXPECT_EQ(white_castled, c.white_castled) << c.fen;
    EXPECT_EQ(black_castled, c.black_castled) << c.fen;
  }
  // The counters behind the first case: e1 and h1 open, a1 and e8 closed.
  parse_fen("r3k2r/8/8/8/8/8/8/R3K2R w K -");
  EXPECT_EQ(square_moves[E1], 0);
  EXPECT_EQ(square_moves[H1], 0);
  EXPECT_EQ(square_moves[A1], 1);
  EXPECT_EQ(square_moves[E8], 1);
}

// Positions the engine's tables cannot hold: refused with the protocol's
// message, and a new game in their place.
TEST_F(Fen, RefusedPositionsGiveANewGame) {
  const char* refused[] = {
      "8/8/8/8/8/8/8/8 w - -",
      "",
      "4k3/8/8/8/8/8/8/8 w - -",                              // no white king
      "4k3/8/8/8/8/PPPPPPPP/PPPPPPPP/4K3 w - -",              // 17 white men
      "rnbqkbnr/pppppppp/pppppppp/8/8/8/8/4K3 b - -",         // 24 black men
      "4k3/8/8/8/8/8/8/P3K3 w - -",                           // pawn on the first rank
      "P3k3/8/8/8/8/8/8/4K3 w - -",                           // pawn on the last rank
      "4k2p/8/8/8/8/8/8/4K3 b - -",                           // black pawn on the eighth
      "4k3/8/8/8/8/8/8/p3K3 b - -",                           // black pawn on the first
      "4k3/8/8/8/8/8/8/3KK3 w - -",                           // two white kings
      "3kk3/8/8/8/8/8/8/4K3 w - -",                           // two black kings
  };
  for (const char* fen : refused) {
    parse_fen("4k3/8/8/8/8/8/8/4K3 b - -");  // something else first
    int accepted = -1;
    // The set-up prints nothing: the interface words the refusal.
    EXPECT_EQ(set_up(fen, &accepted), "") << fen;
    EXPECT_EQ(accepted, 0) << fen;
    EXPECT_EQ(std::memcmp(board, start_position, sizeof board), 0) << fen;
    EXPECT_EQ(side, WHITE) << fen;
    EXPECT_EQ(white_king_sq, E1);
    EXPECT_EQ(black_king_sq, E8);
    EXPECT_EQ(white_pawns + black_pawns + white_pieces + black_pieces, 30) << fen;
    EXPECT_EQ(white_material + black_material, 8260) << fen;
    EXPECT_EQ(white_castled + black_castled, 0) << fen;
    for (int sq : {E1, A1, H1, E8, A8, H8}) EXPECT_EQ(square_moves[sq], 0) << fen;
    EXPECT_EQ(test_mode, 1) << fen;
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(ep_square, 0);
    const uint64_t key = hash_key;
    compute_hash_key();
    EXPECT_EQ(hash_key, key) << fen;
    ply = 0;
    move_start[0] = 0;
    EXPECT_EQ(perft(2), 400u) << fen;
  }
  // Sixteen men of a colour is the most, and is accepted.
  int accepted = -1;
  EXPECT_EQ(set_up("4k3/8/8/8/QQQQQQQQ/8/PPPPPPP1/4K3 w - -", &accepted), "");
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(white_pieces, 8);
  EXPECT_EQ(white_pawns, 7);
}

TEST_F(Fen, EnPassantSquare) {
  struct Case {
    const char* fen;
    int ep;
  } cases[] = {
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", D6},
      {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3", E3},
      {"4k3/8/8/3p4/8/8/8/4K3 w - d6", D6},  // kept even where no pawn can take
      {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
      // Impossible squares are dropped.
      {"4k3/8/8/8/8/8/8/4K3 w - e6", 0},       // no pawn passed it
      {"4k3/8/8/4p3/8/8/8/4K3 w - e3", 0},     // wrong rank for the side
      {"4k3/8/8/8/4P3/8/8/4K3 w - e3", 0},     // White to move cannot take a white pawn
      {"4k3/8/8/8/4N3/8/8/4K3 b - e3", 0},     // a knight, not a pawn
      {"4k3/8/4p3/4p3/8/8/8/4K3 w - e6", 0},   // the square is occupied
      {"4k3/8/8/4p3/8/8/8/4K3 w - e", 0},      // a file only
      {"4k3/8/8/4p3/8/8/8/4K3 w - e9", 0},
      {"4k3/8/8/4p3/8/8/8/4K3 w - 6", 0},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    EXPECT_EQ(ep_square, c.ep) << c.fen;
    const uint64_t key = hash_key;
    compute_hash_key();
    EXPECT_EQ(hash_key, key) << c.fen;
  }
  // The square enters the key.
  parse_fen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq -");
  const uint64_t without = hash_key;
  parse_fen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6");
  EXPECT_EQ(hash_key, without ^ zobrist_ep[D6]);
}

TEST_F(Fen, FieldsLeftOutKeepTheirDefaults) {
  parse_fen("4k3/8/8/8/8/8/8/4K3 b - -");
  parse_fen("4k3/8/8/8/8/8/8/4K3");
  EXPECT_EQ(side, BLACK);  // the side to move stays as it was
  EXPECT_EQ(ep_square, 0);
  EXPECT_EQ(white_castled, 1);
  parse_fen("4k3/8/8/8/8/8/8/4K3 w");
  EXPECT_EQ(side, WHITE);
  parse_fen("4k3/8/8/8/8/8/8/4K3 wb");  // the last letter counts
  EXPECT_EQ(side, BLACK);
}

TEST_F(Fen, MenOffTheBoardArePlacedNowhere) {
  int accepted = -1;
  set_up("4k3/8/8/8/8/8/8/4K3Q w - -", &accepted);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(white_pieces, 0);
  EXPECT_EQ(white_material, 0);
  for (int sq = 0; sq < 120; sq++) {
    if (!on_board(sq)) {
      ASSERT_EQ(board[sq], OFFBOARD) << sq;
    }
  }
}

TEST_F(Fen, SetUpResetsTheRecordAndTheTable) {
  max_depth = 5;
  tt_age = 3;
  tt_store(10, 50, TT_EXACT, E2, E4);
  ASSERT_NE(tt[hash_key % tt_entries].key, 0u);
  const uint64_t old = hash_key;
  parse_fen("r1bqkbnr/pppppppp/2n5/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 4 3");
  EXPECT_EQ(tt[old % tt_entries].key, 0u);
  EXPECT_EQ(tt_age, 0);
  EXPECT_EQ(max_depth, 60);
  EXPECT_EQ(fifty_clock, 2);  // the counters of the text are not read
  EXPECT_EQ(game_ply, 0);
  EXPECT_EQ(ply, 0);
  // Minor pieces off their squares keep the counter a closed square has.
  EXPECT_EQ(square_moves[G1], 1);
  EXPECT_EQ(square_moves[B8], 1);
  EXPECT_EQ(square_moves[B1], 0);
  EXPECT_EQ(square_moves[G8], 0);
}

// A FEN written from a set-up gives back its placement, side, castling and
// en-passant fields; a right whose rook has gone or an en-passant square no
// pawn can take on is not written.
TEST_F(Fen, WrittenFenGivesBackTheFields) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 2 1"},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b Kq -",
       "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b Kq - 2 1"},
      {"rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 2 1"},
      {"rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR w KQkq d6", "rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR w KQkq - 2 1"},
      {"4k3/8/8/8/8/8/8/4K2R w KQ -", "4k3/8/8/8/8/8/8/4K2R w K - 2 1"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(parse_fen(c.in));
    char out[FEN_TEXT_SIZE];
    write_fen(out, 1);
    EXPECT_STREQ(out, c.out);
  }
}

}  // namespace
}  // namespace zq
