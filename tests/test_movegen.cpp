// Attack tests and pseudo-legal move generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "notation/move_text.h"

namespace zq {
namespace {

class Attacks : public EngineTest {};
class MoveGen : public EngineTest {};

int sq(const char* name) { return (name[0] - 'a' + 1) + 10 * (name[1] - '1' + 2); }

TEST_F(Attacks, RaysStopAtTheFirstManAndEachKindAttacksItsOwnWay) {
  struct Case {
    const char* fen;
    const char* square;
    int by;  // +1 White, -1 Black
    int attacked;
  } cases[] = {
      // A white rook on a1 behind a black knight on a4 does not reach a8.
      {"7k/8/8/8/n7/8/8/R6K w - -", "a8", WHITE, 0},
      {"7k/8/8/8/n7/8/8/R6K w - -", "a3", WHITE, 1},
      {"7k/8/8/8/n7/8/8/R6K w - -", "a4", WHITE, 1},  // the man on the square does not matter
      // A black bishop behind a white bishop does not attack through it.
      {"7k/8/8/6P1/8/4B3/8/2b4K w - -", "g5", BLACK, 0},
      {"7k/8/8/6P1/8/4B3/8/2b4K w - -", "d2", BLACK, 1},
      // A queen along both kinds of ray; a bishop only diagonally, a rook
      // only along ranks and files.
      {"7k/8/8/8/3Q4/8/8/7K w - -", "d8", WHITE, 1},
      {"7k/8/8/8/3Q4/8/8/7K w - -", "g7", WHITE, 1},
      {"7k/8/8/8/3Q4/8/8/7K w - -", "a4", WHITE, 1},
      {"7k/8/8/8/3Q4/8/8/7K w - -", "e6", WHITE, 0},
      {"7k/8/8/8/3B4/8/8/7K w - -", "d8", WHITE, 0},
      {"7k/8/8/8/3B4/8/8/7K w - -", "a7", WHITE, 1},
      {"7k/8/8/8/3R4/8/8/7K w - -", "g7", WHITE, 0},
      {"7k/8/8/8/3R4/8/8/7K w - -", "d1", WHITE, 1},
      // Pawns take forward and diagonally only.
      {"7k/8/8/8/4P3/8/8/7K w - -", "d5", WHITE, 1},
      {"7k/8/8/8/4P3/8/8/7K w - -", "f5", WHITE, 1},
      {"7k/8/8/8/4P3/8/8/7K w - -", "e5", WHITE, 0},
      {"7k/8/8/8/4P3/8/8/7K w - -", "d3", WHITE, 0},
      {"7k/8/8/4p3/8/8/8/7K w - -", "d4", BLACK, 1},
      {"7k/8/8/4p3/8/8/8/7K w - -", "f4", BLACK, 1},
      {"7k/8/8/4p3/8/8/8/7K w - -", "d6", BLACK, 0},
      {"7k/8/8/4p3/8/8/8/7K w - -", "e4", BLACK, 0},
      // Knights jump, the king reaches one step.
      {"7k/8/8/8/4n3/8/8/K7 w - -", "f2", BLACK, 1},
      {"7k/8/8/8/4n3/8/8/K7 w - -", "e2", BLACK, 0},
      {"7k/8/8/8/4n3/8/8/K7 w - -", "c5", BLACK, 1},
      {"7k/8/8/8/4n3/8/8/K7 w - -", "e6", BLACK, 0},
      {"7k/8/8/8/8/8/8/K7 w - -", "b2", WHITE, 1},
      {"7k/8/8/8/8/8/8/K7 w - -", "c3", WHITE, 0},
      {"7k/8/8/8/8/8/8/K7 w - -", "g7", BLACK, 1},
      {"7k/8/8/8/8/8/8/K7 w - -", "h6", BLACK, 0},
  };
  for (const Case& c : cases) {
    set_up_unchecked(c.fen);
    const int s = sq(c.square);
    if (c.by == WHITE) {
      EXPECT_EQ(is_attacked_by_white(s), c.attacked) << c.fen << " " << c.square;
      EXPECT_EQ(is_attacked(s, WHITE), c.attacked) << c.fen << " " << c.square;
    } else {
      EXPECT_EQ(is_attacked(s, BLACK), c.attacked) << c.fen << " " << c.square;
      EXPECT_EQ(is_attacked(s, 0), c.attacked) << c.fen << " " << c.square;
    }
  }
}

TEST_F(Attacks, BothColoursAgreeOnEverySquareOfBusyPositions) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
  };
  for (const char* fen : fens) {
    set_up_unchecked(fen);
    for (int s = 21; s <= 98; s++) {
      if (!on_board(s)) continue;
      ASSERT_EQ(is_attacked_by_white(s), is_attacked(s, WHITE)) << s;
      ASSERT_EQ(is_attacked(s, 0), is_attacked(s, BLACK)) << s;
    }
  }
}

// After the move (coordinate text), move_was_legal's verdict.
int legal_after(const char* fen, const char* move) {
  set_up_unchecked(fen);
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  for (int i = move_start[0]; i < move_start[1]; i++) {
    if (std::string(coordinate_text(i)) != move) continue;
    make_move(i);
    const int legal = move_was_legal();
    unmake_move();
    return legal;
  }
  return -1;  // not generated
}

TEST_F(Attacks, MoveWasLegalJudgesTheMoverKing) {
  struct Case {
    const char* fen;
    const char* move;
    int legal;
  } cases[] = {
      // Kings side by side, whichever side moved.
      {"8/8/8/4k3/8/4K3/8/8 w - -", "e3e4", 0},
      {"8/8/4k3/8/4K3/8/8/8 b - -", "e6e5", 0},
      {"8/8/8/4k3/8/4K3/8/8 w - -", "e3d3", 1},
      // A pinned knight leaving the line; a pinned bishop staying on it.
      {"4k3/8/8/8/1b6/8/3N4/4K3 w - -", "d2f3", 0},
      {"4k3/8/8/8/1b6/8/3B4/4K3 w - -", "d2c3", 1},
      {"4k3/8/8/8/1b6/8/3B4/4K3 w - -", "d2e3", 0},
      // A king stepping onto an attacked square, or staying in check.
      {"4k3/8/8/8/8/4p3/8/4K3 w - -", "e1d2", 0},
      {"4k3/8/8/8/8/4p3/8/4K3 w - -", "e1e2", 1},
      {"4k3/8/8/8/8/8/8/r3K3 w - -", "e1e2", 1},
      {"4k3/8/8/8/8/8/8/r3K3 w - -", "e1f1", 0},
      {"3rk3/8/8/8/8/8/8/4K3 b - -", "e8e7", 1},
      {"4k3/8/8/8/8/8/8/3RK3 b - -", "e8d7", 0},
      // En passant that uncovers a rook on the rank.
      {"8/8/8/K2pP2r/8/8/8/7k w - d6", "e5d6", 0},
      {"8/8/8/K2pP3/8/8/8/7k w - d6", "e5d6", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(legal_after(c.fen, c.move), c.legal) << c.fen << " " << c.move;
}

std::vector<std::string> generated() {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  std::vector<std::string> out;
  for (int i = move_start[0]; i < move_start[1]; i++) out.push_back(coordinate_text(i));
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& m : v) s += (s.empty() ? "" : " ") + m;
  return s;
}

TEST_F(MoveGen, StartPositionInScanOrder) {
  EXPECT_EQ(join(generated()),
            "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 "
            "e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4");
  EXPECT_EQ(move_start[1] - move_start[0], 20);
  for (int i = move_start[0]; i < move_start[1]; i++) {
    EXPECT_EQ(move_list[i].captured, 0);
    EXPECT_EQ(move_list[i].castling, 0);
  }
  // Black scans from h8 down.
  side = BLACK;
  compute_hash_key();
  EXPECT_EQ(join(generated()),
            "g8h6 g8f6 b8c6 b8a6 h7h6 h7h5 g7g6 g7g5 f7f6 f7f5 e7e6 e7e5 "
            "d7d6 d7d5 c7c6 c7c5 b7b6 b7b5 a7a6 a7a5");
}

TEST_F(MoveGen, PromotionsAheadThenCapturing) {
  set_up_unchecked("2r1k3/1P6/8/8/8/8/8/4K3 w - -");
  const std::vector<std::string> moves = generated();
  std::vector<std::string> pawn;
  std::vector<int> kinds;
  for (int i = move_start[0]; i < move_start[1]; i++) {
    if (move_list[i].from != B7) continue;
    pawn.push_back(coordinate_text(i));
    kinds.push_back(move_list[i].promotion);
    EXPECT_EQ(move_list[i].captured, move_list[i].to == C8 ? ROOK : 0);
  }
  EXPECT_EQ(join(pawn), "b7b8q b7b8r b7b8b b7b8n b7c8q b7c8r b7c8b b7c8n");
  EXPECT_EQ(kinds, (std::vector<int>{5, 4, 3, 2, 5, 4, 3, 2}));
  // Black's promotions run downwards the same way.
  set_up_unchecked("4k3/8/8/8/8/8/6p1/4K2N b - -");
  pawn.clear();
  for (const std::string& m : generated())
    if (m.compare(0, 2, "g2") == 0) pawn.push_back(m);
  EXPECT_EQ(join(pawn), "g2g1q g2g1r g2g1b g2g1n g2h1q g2h1r g2h1b g2h1n");
}

TEST_F(MoveGen, EnPassantOnceForEachCapturingPawn) {
  struct Case {
    const char* fen;
    const char* ep_moves;  // the en-passant captures, in order
  } cases[] = {
      {"4k3/8/8/3PpP2/8/8/P6P/4K3 w - e6", "f5e6 d5e6"},
      {"4k3/p6p/8/8/3pPp2/8/8/4K3 b - e3", "d4e3 f4e3"},
      {"4k3/8/8/3PpP2/8/8/P6P/4K3 w - -", ""},
      {"4k3/8/8/P3p3/8/8/7P/4K3 w - e6", ""},  // no pawn beside it
      {"4k3/8/8/4pP2/8/8/8/4K3 w - e6", "f5e6"},
  };
  for (const Case& c : cases) {
    set_up_unchecked(c.fen);
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    std::vector<std::string> ep;
    for (int i = move_start[0]; i < move_start[1]; i++) {
      const Move& m = move_list[i];
      if (!m.ep_capture) continue;
      ep.push_back(coordinate_text(i));
      EXPECT_EQ(m.captured, PAWN);
      EXPECT_EQ(m.ep_capture, m.to + (side == WHITE ? -10 : 10));
      EXPECT_EQ(m.score, SCORE_EN_PASSANT);
    }
    EXPECT_EQ(join(ep), c.ep_moves) << c.fen;
  }
}

TEST_F(MoveGen, CastlingNeverOutOfOrThroughCheck) {
  struct Case {
    const char* fen;
    const char* castling;  // castling moves generated
    const char* legal;     // of those, the ones move_was_legal keeps
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1 e1c1", "e1g1 e1c1"},
      {"4r2k/8/8/8/8/8/8/R3K2R w KQ -", "", ""},                 // in check
      {"5r1k/8/8/8/8/8/8/R3K2R w KQ -", "e1c1", "e1c1"},         // f1 attacked
      {"3r3k/8/8/8/8/8/8/R3K2R w KQ -", "e1g1", "e1g1"},         // d1 attacked
      {"7k/8/8/8/8/8/7b/R3K2R w KQ -", "e1g1 e1c1", "e1c1"},     // only g1 attacked
      {"7k/8/8/8/8/8/b7/R3K2R w KQ -", "e1g1 e1c1", "e1g1 e1c1"},  // only b1 attacked
      {"7k/8/8/8/8/8/8/RN2K1NR w KQ -", "", ""},                 // men in the way
      {"r3k2r/8/8/8/8/8/8/4K1R1 b kq -", "e8g8 e8c8", "e8c8"},   // only g8 attacked
      {"r3k2r/8/8/8/8/8/8/3RK3 b kq -", "e8g8", "e8g8"},         // d8 attacked
      {"r3k2r/8/8/8/8/8/8/1R2K3 b kq -", "e8g8 e8c8", "e8g8 e8c8"},  // only b8 attacked
  };
  for (const Case& c : cases) {
    set_up_unchecked(c.fen);
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    std::vector<std::string> gen, legal;
    for (int i = move_start[0]; i < move_start[1]; i++) {
      if (!move_list[i].castling) continue;
      gen.push_back(coordinate_text(i));
      make_move(i);
      if (move_was_legal()) legal.push_back(coordinate_text(i));
      unmake_move();
    }
    EXPECT_EQ(join(gen), c.castling) << c.fen;
    EXPECT_EQ(join(legal), c.legal) << c.fen;
  }
}

TEST_F(MoveGen, NeverOntoAKingNorThroughOwnMen) {
  struct Case {
    const char* fen;
    const char* from;
    const char* moves;  // every move of the man on from
  } cases[] = {
      // Queen rays: diagonals +9 -9 +11 -11, then +1 -1 +10 -10; d8 holds the king.
      {"3k4/3Q4/8/8/8/8/8/4K3 w - -", "d7",
       "d7c8 d7e6 d7f5 d7g4 d7h3 d7e8 d7c6 d7b5 d7a4 d7e7 d7f7 d7g7 d7h7 d7c7 d7b7 d7a7 "
       "d7d6 d7d5 d7d4 d7d3 d7d2 d7d1"},
      // Knight jumps +8 -8 +12 -12 +19 -19 +21 -21; f5 holds the king.
      {"8/8/8/5k2/8/4N3/8/4K3 w - -", "e3", "e3c4 e3g2 e3g4 e3c2 e3d5 e3f1 e3d1"},
      {"4k3/8/8/8/4p3/4P3/8/4K3 w - -", "e3", ""},                // blocked pawn
      {"8/8/8/8/3kp3/4P3/8/4K3 w - -", "e3", ""},                 // only a king to take
      {"4k3/8/8/8/3np3/4P3/8/4K3 w - -", "e3", "e3d4"},
      {"4k3/8/8/8/8/4P3/4P3/4K3 w - -", "e2", ""},                // blocked by its own pawn
      {"4k3/8/8/8/4p3/8/4P3/4K3 w - -", "e2", "e2e3"},            // no double step through
  };
  for (const Case& c : cases) {
    set_up_unchecked(c.fen);
    std::vector<std::string> mine;
    for (const std::string& m : generated())
      if (m.compare(0, 2, c.from) == 0) mine.push_back(m);
    EXPECT_EQ(join(mine), c.moves) << c.fen;
  }
}

// Blocks stack: each ply's moves start where its parent's end, and
// move_start[ply + 1] - move_start[ply] is the number generated.
TEST_F(MoveGen, BlocksStackByPly) {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  ASSERT_EQ(move_start[1], 20);
  make_move(move_start[0] + 13);  // e2e4
  generate_moves();
  EXPECT_EQ(move_start[1], 20);
  EXPECT_EQ(move_start[2] - move_start[1], 20);
  unmake_move();
  EXPECT_EQ(std::string(coordinate_text(13)), "e2e4");
}

TEST_F(MoveGen, FindMoveChoosesAPromotionByItsKind) {
  struct Case {
    const char* from;
    const char* to;
    int promotion;
    int found;  // promotion kind of the move found, -1 for none
  } cases[] = {
      {"e7", "e8", QUEEN, QUEEN},   {"e7", "e8", ROOK, ROOK},     {"e7", "e8", BISHOP, BISHOP},
      {"e7", "e8", KNIGHT, KNIGHT}, {"e7", "d8", KNIGHT, KNIGHT}, {"e7", "d8", ROOK, ROOK},
      {"a1", "a2", QUEEN, 0},       {"a1", "b3", QUEEN, -1},
  };
  ASSERT_EQ(set_up_unchecked("3r3k/4P3/8/8/8/8/8/K7 w - -"), 1);
  generate_moves();
  for (const Case& c : cases) {
    const int index = find_move(sq(c.from), sq(c.to), c.promotion);
    if (c.found < 0) {
      EXPECT_EQ(index, -1) << c.from << c.to;
      continue;
    }
    ASSERT_GE(index, 0) << c.from << c.to;
    EXPECT_EQ(move_list[index].from, sq(c.from));
    EXPECT_EQ(move_list[index].to, sq(c.to));
    EXPECT_EQ(move_list[index].promotion, c.found) << c.from << c.to << " " << c.promotion;
  }
}

}  // namespace
}  // namespace zq
