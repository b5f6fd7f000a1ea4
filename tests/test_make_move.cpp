// Making and taking back moves, and the move text that the console and the
// protocol hand to the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "notation/move_text.h"
#include "console/console_notation.h"
#include "protocol/xboard.h"

namespace zq {
namespace {

// Everything make_move changes and unmake_move must restore, the padding
// zeroed so that two states compare as bytes.
using State = PositionState;

State snapshot() {
  State s;
  std::memset(&s, 0, sizeof s);
  save_position(&s);
  return s;
}

bool same_state(const State& a, const State& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

uint64_t fresh_key() {
  const uint64_t kept = hash_key;
  compute_hash_key();
  const uint64_t fresh = hash_key;
  hash_key = kept;
  return fresh;
}

class MakeMove : public EngineTest {};

// Random legal games from several positions: after every move the key equals
// the one computed from scratch, and taking back any move restores the whole
// position byte for byte, also after taking back the whole game.
TEST_F(MakeMove, RandomGamesKeepTheKeyAndRestoreEverything) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "4k3/1P4p1/8/3pP3/8/8/2p3P1/R3K2R w KQ d6",
  };
  std::mt19937 rng(20230201);
  int ep = 0, promotions = 0, castlings = 0, captures = 0, moves_made = 0;
  for (int game = 0; game < 30; game++) {
    parse_fen(starts[game % 6]);
    std::vector<State> line;
    for (int n = 0; n < 300 && fifty_clock < 100; n++) {
      ply = 0;
      move_start[0] = 0;
      generate_moves();
      const State before = snapshot();
      std::vector<int> legal;
      for (int i = move_start[0]; i < move_start[1]; i++) {
        const Move& m = move_list[i];
        ASSERT_NE(board[m.to] * side, -KING) << "a king is never taken";
        make_move(i);
        ASSERT_EQ(hash_key, fresh_key());
        if (move_was_legal()) {
          legal.push_back(i);
          ep += m.ep_capture != 0;
          promotions += m.promotion != 0;
          castlings += m.castling != 0;
          captures += m.captured != 0;
        }
        unmake_move();
        ASSERT_TRUE(same_state(before, snapshot())) << "game " << game << " move " << coordinate_text(i);
      }
      if (legal.empty()) break;
      line.push_back(before);
      make_move(legal[rng() % legal.size()]);
      moves_made++;
    }
    // Back to the start, one move at a time.
    while (!line.empty()) {
      ply = 1;
      unmake_move();
      State s = line.back();
      s.ply = 0;
      State now = snapshot();
      ASSERT_TRUE(same_state(s, now)) << "game " << game << " taken back to ply " << line.size();
      line.pop_back();
    }
  }
  EXPECT_GT(moves_made, 3000);
  EXPECT_GT(ep, 0);
  EXPECT_GT(promotions, 0);
  EXPECT_GT(castlings, 0);
  EXPECT_GT(captures, 0);
}

// The index of a generated move by its coordinate text, at ply 0.
int find_move(const char* text) {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  for (int i = move_start[0]; i < move_start[1]; i++)
    if (std::string(coordinate_text(i)) == text) return i;
  return -1;
}

// Plays a legal move through the move text, as the console does.
bool play(const char* text) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s", text);
  return static_cast<bool>(parse_move(buf));
}

// Takes back one move of the game record.
void take_back() { take_back_moves(1); }

TEST_F(MakeMove, DoubleStepSetsTheEnPassantSquareForOneMove) {
  const uint64_t start = hash_key;
  ASSERT_TRUE(play("e2e4"));
  EXPECT_EQ(ep_square, E3);
  EXPECT_EQ(hash_key, fresh_key());
  const int e2 = E2, e4 = E4;
  EXPECT_EQ(hash_key, start ^ zobrist_side ^ zobrist_piece[PAWN + 7][e2] ^ zobrist_piece[PAWN + 7][e4] ^
                          zobrist_ep[E3]);
  ASSERT_TRUE(play("g8f6"));
  EXPECT_EQ(ep_square, 0);
  EXPECT_EQ(hash_key, fresh_key());
  take_back();
  EXPECT_EQ(ep_square, E3);
  take_back();
  EXPECT_EQ(hash_key, start);
}

TEST_F(MakeMove, EnPassantCapture) {
  parse_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  const State before = snapshot();
  const int i = find_move("e5d6");
  ASSERT_GE(i, 0);
  EXPECT_EQ(move_list[i].to, D6);
  EXPECT_EQ(move_list[i].captured, PAWN);
  EXPECT_EQ(move_list[i].ep_capture, D5);
  make_move(i);
  EXPECT_EQ(board[D5], EMPTY);
  EXPECT_EQ(board[D6], PAWN);
  EXPECT_EQ(black_pawns, 0);
  EXPECT_EQ(black_material, 0);
  EXPECT_EQ(fifty_clock, 0);
  unmake_move();
  EXPECT_EQ(board[D5], -PAWN);
  EXPECT_EQ(board[D6], EMPTY);
  EXPECT_TRUE(same_state(before, snapshot()));
}

TEST_F(MakeMove, PromotionsChangeTheTallies) {
  struct Case {
    const char* fen;
    const char* move;
    int on_to;  // the man on the destination afterwards
    int white_pawns, white_pieces, white_material, black_pieces, black_material;
  } cases[] = {
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", QUEEN, 0, 1, 990, 0, 0},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", KNIGHT, 0, 1, 320, 0, 0},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8q", QUEEN, 0, 1, 990, 0, 0},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7d8r", ROOK, 0, 1, 520, 0, 0},
      {"7k/8/8/8/8/8/1p6/R3K3 b - -", "b2a1q", -QUEEN, 0, 0, 0, 1, 990},
      {"7k/8/8/8/8/8/1p6/R3K3 b - -", "b2b1b", -BISHOP, 0, 1, 520, 1, 330},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    const State before = snapshot();
    const int i = find_move(c.move);
    ASSERT_GE(i, 0) << c.move;
    const int from = move_list[i].from, to = move_list[i].to;
    make_move(i);
    EXPECT_EQ(board[to], c.on_to) << c.move;
    EXPECT_EQ(board[from], EMPTY) << c.move;
    EXPECT_EQ(white_pawns, c.white_pawns) << c.move;
    EXPECT_EQ(white_pieces, c.white_pieces) << c.move;
    EXPECT_EQ(white_material, c.white_material) << c.move;
    EXPECT_EQ(black_pieces, c.black_pieces) << c.move;
    EXPECT_EQ(black_material, c.black_material) << c.move;
    EXPECT_EQ(hash_key, fresh_key()) << c.move;  // the promoted piece is in the key
    unmake_move();
    EXPECT_TRUE(same_state(before, snapshot())) << c.move;
  }
}

TEST_F(MakeMove, CastlingMovesTheRookAndNotItsCounters) {
  struct Case {
    const char* fen;
    const char* move;
    int king_to, rook_from, rook_to;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", G1, H1, F1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", C1, A1, D1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", G8, H8, F8},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", C8, A8, D8},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    const int mover = side;
    const State before = snapshot();
    const int i = find_move(c.move);
    ASSERT_GE(i, 0) << c.move;
    const int king_from = move_list[i].from;
    make_move(i);
    EXPECT_EQ(board[c.king_to], mover * KING) << c.move;
    EXPECT_EQ(board[c.rook_to], mover * ROOK) << c.move;
    EXPECT_EQ(board[c.rook_from], EMPTY) << c.move;
    EXPECT_EQ(board[king_from], EMPTY) << c.move;
    EXPECT_EQ(mover == WHITE ? white_king_sq : black_king_sq, c.king_to);
    EXPECT_EQ(mover == WHITE ? white_castled : black_castled, 1) << c.move;
    EXPECT_EQ(square_moves[king_from], 1);
    EXPECT_EQ(square_moves[c.king_to], 2);  // 1 from the set-up, 1 for the move
    EXPECT_EQ(square_moves[c.rook_from], 0);
    EXPECT_EQ(square_moves[c.rook_to], 1);
    EXPECT_EQ(fifty_clock, 3);
    EXPECT_EQ(hash_key, fresh_key());
    unmake_move();
    EXPECT_TRUE(same_state(before, snapshot())) << c.move;
  }
}

TEST_F(MakeMove, FiftyClockAndKingSquare) {
  parse_fen("4k3/8/8/3p4/4P3/8/8/R3K1N1 w - -");
  struct Step {
    const char* move;
    int fifty;
  } steps[] = {{"g1f3", 3}, {"e8e7", 4}, {"e1f2", 5}, {"e7d6", 6}, {"e4d5", 0}, {"d6d5", 0},
               {"a1a8", 1}};
  std::vector<int> clocks;
  for (const Step& s : steps) {
    clocks.push_back(fifty_clock);
    ASSERT_TRUE(play(s.move)) << s.move;
    EXPECT_EQ(fifty_clock, s.fifty) << s.move;
  }
  EXPECT_EQ(white_king_sq, F2);
  EXPECT_EQ(black_king_sq, D5);
  for (int n = static_cast<int>(clocks.size()) - 1; n >= 0; n--) {
    take_back();
    EXPECT_EQ(fifty_clock, clocks[n]);
  }
  EXPECT_EQ(white_king_sq, E1);
  EXPECT_EQ(black_king_sq, E8);
}

TEST_F(MakeMove, CountersStandForTheCastlingRights) {
  // Knights out and back: the board is the start position again, and the
  // king's counter is still zero.
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(play(m)) << m;
  EXPECT_EQ(std::memcmp(board, start_position, sizeof board), 0);
  EXPECT_EQ(square_moves[G1], 2);
  EXPECT_EQ(square_moves[E1], 0);

  // A rook that leaves its corner and returns has spent the right; taking
  // both moves back restores it.
  parse_fen("r3k3/8/8/8/8/8/8/4K2R w K -");
  EXPECT_GE(find_move("e1g1"), 0);
  for (const char* m : {"h1h2", "e8d8", "h2h1", "d8e8"}) ASSERT_TRUE(play(m)) << m;
  EXPECT_EQ(square_moves[H1], 2);
  EXPECT_LT(find_move("e1g1"), 0);
  for (int n = 0; n < 4; n++) take_back();
  EXPECT_EQ(square_moves[H1], 0);
  EXPECT_GE(find_move("e1g1"), 0);

  // Taking the rook on its corner ends that wing's right.
  parse_fen("r3k2r/8/8/8/8/8/8/Q3K3 w q -");
  ASSERT_TRUE(play("a1a8"));
  EXPECT_EQ(square_moves[A8], 1);
  EXPECT_EQ(black_pieces, 1);
  EXPECT_EQ(black_material, 520);
}

// ---------------------------------------------------------------------------
// Move text.

class MoveText : public EngineTest {};

std::string captured_parse(const char* text, int* result,
                           void (*say_refusal)(const MoveTextResult&) = console_move_refusal) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s", text);
  ::testing::internal::CaptureStdout();
  const MoveTextResult r = parse_move(buf);
  say_refusal(r);  // worded as the interface words it
  *result = r ? 1 : 0;
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

TEST_F(MoveText, CoordinatesAnyCaseAndTrailingText) {
  for (const char* text : {"e2e4", "E2E4", "e2E4", "e2e4 and more", "e2e4q"}) {
    free_tables();
    init_engine();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", text);
    ASSERT_TRUE(parse_move(buf)) << text;
    EXPECT_EQ(board[E4], PAWN) << text;
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(ply, 0);  // the record's position is the next search's root
    EXPECT_EQ(std::string(buf, 4), "E2E4");  // upper-cased in place
  }
}

TEST_F(MoveText, PromotionLettersEnglishAndSpanish) {
  struct Case {
    const char* text;
    int kind;
  } cases[] = {
      {"e7e8", QUEEN},  {"e7e8q", QUEEN},  {"e7e8d", QUEEN},  {"e7e8x", QUEEN}, {"e7e8r", ROOK},
      {"e7e8t", ROOK},  {"e7e8b", BISHOP}, {"e7e8a", BISHOP}, {"e7e8n", KNIGHT}, {"e7e8c", KNIGHT},
      {"E7E8N", KNIGHT}, {"e7f8c", KNIGHT}, {"e7f8", QUEEN},
  };
  for (const Case& c : cases) {
    parse_fen("5r1k/4P3/8/8/8/8/8/4K3 w - -");
    int r = -1;
    EXPECT_EQ(captured_parse(c.text, &r), "") << c.text;
    ASSERT_EQ(r, 1) << c.text;
    const int to = c.text[3] == '8' && (c.text[2] == 'f' || c.text[2] == 'F') ? F8 : E8;
    EXPECT_EQ(board[to], c.kind) << c.text;
  }
}

TEST_F(MoveText, RefusalsLeaveThePositionAlone) {
  struct Case {
    const char* fen;
    const char* text;
    const char* says;
  } cases[] = {
      {"4k3/8/8/8/1b6/8/3N4/4K3 w - -", "d2f3", "\nRey blanco en e1 en jaque\n"},
      {"4k3/3n4/8/1B6/8/8/8/4K3 b - -", "d7f6", "\nRey negro en e8 en jaque\n"},
      {"4k3/8/8/8/8/8/8/r3K3 w - -", "e1f1", "\nRey blanco en f1 en jaque\n"},
      {"8/8/4k3/8/4K3/8/8/8 w - -", "e4e5", "\nRey blanco en e5 en jaque\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e1e3", ""},  // no such move
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e8e7", ""},  // not the side to move
      {"4k3/8/8/8/8/8/8/4K3 w - -", "i1e2", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e1e9", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e1e", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "", ""},
  };
  for (const Case& c : cases) {
    parse_fen(c.fen);
    const State before = snapshot();
    move_top = 1234;  // a text too short or off the board generates nothing
    int r = -1;
    EXPECT_EQ(captured_parse(c.text, &r), c.says) << c.text;
    EXPECT_EQ(r, 0) << c.text;
    EXPECT_TRUE(same_state(before, snapshot())) << c.text;
    if (std::strlen(c.text) < 4 || c.text[0] == 'i' || c.text[3] == '9') {
      EXPECT_EQ(move_top, 1234) << c.text;
    }
  }
}

// A game as long as the record allows: the next move is refused with a
// message instead of writing past the record, and a take-back makes room.
TEST_F(MoveText, RecordLimitRefusesFurtherMoves) {
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int n = 0; n < GAME_RECORD_LIMIT; n++) ASSERT_TRUE(play(shuffle[n % 4])) << n;
  ASSERT_EQ(game_ply, GAME_RECORD_LIMIT);
  const State before = snapshot();
  int r = -1;
  const std::string said = captured_parse(shuffle[GAME_RECORD_LIMIT % 4], &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(said, "\nPartida demasiado larga: no se admiten mas jugadas\n");
  EXPECT_TRUE(same_state(before, snapshot()));
  EXPECT_EQ(captured_parse(shuffle[GAME_RECORD_LIMIT % 4], &r, cecp_move_refusal),
            "tellusererror Game record full: no further moves accepted\n");
  EXPECT_EQ(r, 0);
  take_back();
  EXPECT_TRUE(play(shuffle[(GAME_RECORD_LIMIT - 1) % 4]));
  EXPECT_EQ(game_ply, GAME_RECORD_LIMIT);
  // The record keeps room for a full search line below the game.
  EXPECT_LE(GAME_RECORD_LIMIT + 2 * MAX_PLY, GAME_HISTORY_SIZE);
}

}  // namespace
}  // namespace zq
