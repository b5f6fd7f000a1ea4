// FEN set-up: the fields, the castling counters, refused positions and the
// en-passant square.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "search/tt.h"
#include "tests/engine_fixture.h"
#include "moves/perft.h"
#include "notation/move_text.h"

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

// Texts that are no FEN, positions the engine's tables cannot hold and
// positions whose side not to move is in check: refused, and the position
// set up before stays as it was.
TEST_F(Fen, RefusedTextsChangeNothing) {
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
      "4k3/8/8/8/8/8/8/4K3 x - - 0 1",                        // a side that is neither
      "4k3/8/8/8/8/8/8/4K3 wb - - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w ZZZZ - 0 1",                 // no castling letters
      "r3k2r/8/8/8/8/8/8/R3K2R w K-Q - 0 1",
      "4k3/8/8/4p3/8/8/8/4K3 w - z9 0 1",                     // no square
      "4k3/8/8/4p3/8/8/8/4K3 w - e9",
      "4k3/8/8/4p3/8/8/8/4K3 w - e",
      "4k3/8/8/4p3/8/8/8/4K3 w - 6",
      "4k3/8/8/4p3/8/8/8/4K3 w - e3",                         // the rank of the other side
      "4k3/8/8/8/4Pp2/8/8/4K3 b - e6",
      "4k3/8/8/8/8/8/8/4K3",                                  // one field
      "4k3/8/8/8/8/8/8/4K3 w",                                // two
      "4k3/8/8/8/8/8/8/4K3 w -",                              // three
      "4k3/8/8/8/8/8/8/4K3 w - - 0",                          // five
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1 0",                      // seven
      "4k3/8/8/8/8/8/8/4K3 w - - -5 1",                       // counters that are no whole numbers
      "4k3/8/8/8/8/8/8/4K3 w - - 0 -1",
      "4k3/8/8/8/8/8/8/4K3 w - - 1.5 1",
      "4k3/8/8/8/8/8/8/4K3 w - - 0 x",
      "4k3/8/8/8/8/8/8/4K3 w - - 9999999999 1",
      "4k3/8/8/8/8/8/8/4K3Q w - -",                           // a rank of nine squares
      "4k3/8/8/8/8/8/8/4K2 w - -",                            // a rank of seven
      "4k3/8/8/8/8/8/4K3 w - -",                              // seven ranks
      "4k3/8/8/8/8/8/8/8/4K3 w - -",                          // nine
      "4k3/8/8/8/8/8/8/44K3 w - -",                           // two runs in a row
      "4k3/8/8/8/8/8/8/4K3/ w - -",
      "4k3/8/8/8/8/8/8/4X3 w - -",                            // no man
      "4k3/8/8/8/8/8/8/4R1K1 w - -",                          // Black in check, White to move
      "4k3/8/8/8/8/8/8/r3K3 b - -",                           // White in check, Black to move
      "8/8/8/8/8/8/3k4/4K3 w - -",                            // kings side by side
  };
  for (const char* fen : refused) {
    parse_fen("4k3/8/8/8/8/8/8/4K3 b - -");  // something else first
    tt_store(10, 50, TT_EXACT, E2, E4);
    const uint64_t key = hash_key;
    int accepted = -1;
    // The set-up prints nothing: the interface words the refusal.
    EXPECT_EQ(set_up(fen, &accepted), "") << fen;
    EXPECT_EQ(accepted, 0) << fen;
    EXPECT_EQ(hash_key, key) << fen;
    EXPECT_EQ(side, BLACK) << fen;
    EXPECT_EQ(white_king_sq, E1);
    EXPECT_EQ(black_king_sq, E8);
    EXPECT_EQ(board[E1], KING) << fen;
    EXPECT_EQ(white_pawns + black_pawns + white_pieces + black_pieces, 0) << fen;
    EXPECT_EQ(white_castled + black_castled, 2) << fen;
    EXPECT_NE(tt[hash_key % tt_entries].key, 0u) << fen;  // the table is kept
    ply = 0;
    move_start[0] = 0;
    EXPECT_EQ(perft(2), 25u) << fen;
  }
  // Sixteen men of a colour is the most, and is accepted.
  int accepted = -1;
  EXPECT_EQ(set_up("4k3/8/8/8/QQQQQQQQ/8/PPPPPPP1/4K3 b - -", &accepted), "");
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
      // Squares no pawn has passed are dropped.
      {"4k3/8/8/8/8/8/8/4K3 w - e6", 0},       // no pawn passed it
      {"4k3/8/8/8/4N3/8/8/4K3 b - e3", 0},     // a knight, not a pawn
      {"4k3/8/4p3/4p3/8/8/8/4K3 w - e6", 0},   // the square is occupied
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

// Four fields, as EPD gives a position, or six: the counters read from the
// text are handed back, 0 and 1 when they are left out; a move number 0 is
// read as 1.
TEST_F(Fen, CountersAreReadOrDefaulted) {
  struct Case {
    const char* fen;
    int fifty, full_move;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 b - -", 0, 1},
      {"4k3/8/8/8/8/8/8/4K3 b - - 99 80", 99, 80},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", 0, 1},
      {"  4k3/8/8/8/8/8/8/4K3\tw - -  12 7 \r\n", 12, 7},
  };
  for (const Case& c : cases) {
    FenCounters counters{-1, -1};
    ASSERT_EQ(parse_fen(c.fen, false, &counters), 1) << c.fen;
    EXPECT_EQ(counters.fifty, c.fifty) << c.fen;
    EXPECT_EQ(counters.full_move, c.full_move) << c.fen;
    EXPECT_EQ(fifty_clock, 2) << c.fen;  // the position itself starts as ever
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
