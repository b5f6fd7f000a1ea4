// Standard algebraic notation: moves written and read back on the positions
// of random games, and a table of texts people and files write.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/position.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "notation/san.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"

namespace zq {
namespace {

class San : public EngineTest {};

std::string san_of(int index, SanLetters letters) {
  char out[SAN_TEXT_SIZE];
  write_san(index, letters, out);
  return out;
}

// Every legal move of the position at ply 0, in SAN.
std::vector<std::string> all_san(SanLetters letters) {
  std::vector<std::string> texts;
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  for (int i = move_start[0]; i < move_start[1]; i++)
    if (is_legal_move(i)) texts.push_back(san_of(i, letters));
  return texts;
}

// Random games from the initial position and from a few set-ups rich in
// promotions, castlings and en passant: in every position each legal move's
// SAN, in both letter sets, reads back as that move and no two moves share
// a text.
TEST_F(San, EveryMoveOfRandomGamesReadsBackAsItself) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
  };
  std::mt19937 rng(22);
  int positions = 0;
  for (int game = 0; game < 30; game++) {
    set_up_unchecked(starts[game % 5]);
    for (int move = 0; move < 80; move++) {
      ply = 0;
      move_start[0] = 0;
      generate_moves();
      std::vector<int> legal;
      for (int i = move_start[0]; i < move_start[1]; i++)
        if (is_legal_move(i)) legal.push_back(i);
      if (legal.empty() || game_ply >= 200) break;
      positions++;
      for (SanLetters letters : {SAN_ENGLISH, SAN_SPANISH}) {
        std::vector<std::string> seen;
        for (int i : legal) {
          const std::string text = san_of(i, letters);
          for (const std::string& s : seen) ASSERT_NE(s, text);
          seen.push_back(text);
          const SanResult r = read_san(text.c_str(), letters);
          ASSERT_EQ(r.status, SAN_FOUND) << text;
          ASSERT_EQ(r.index, i) << text;
        }
      }
      const int pick = legal[rng() % legal.size()];
      make_move(pick);
    }
  }
  EXPECT_GT(positions, 2000);
}

// What players and files write, read on a position: the move it names (as
// the engine writes it), or the refusal.
TEST_F(San, ToleratesMarksAndRefusesWhatIsAmbiguousOrIllegal) {
  struct Case {
    const char* fen;
    const char* text;
    SanLetters letters;
    SanStatus status;
    const char* move;  // SAN_FOUND: the move in English SAN
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e4", SAN_ENGLISH, SAN_FOUND, "e4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Nf3!?", SAN_ENGLISH, SAN_FOUND, "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Ng1f3", SAN_ENGLISH, SAN_FOUND, "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Ng1-f3+", SAN_ENGLISH, SAN_FOUND, "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Cf3", SAN_SPANISH, SAN_FOUND, "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Nf3", SAN_SPANISH, SAN_FOUND, "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "cf3", SAN_SPANISH, SAN_FOUND, "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "E4", SAN_SPANISH, SAN_FOUND, "e4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Cf4", SAN_SPANISH, SAN_NO_SUCH_MOVE, ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Dd4", SAN_SPANISH, SAN_NO_SUCH_MOVE, ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "dd4", SAN_SPANISH, SAN_NO_SUCH_MOVE, ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e5", SAN_ENGLISH, SAN_NO_SUCH_MOVE, ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Zf3", SAN_ENGLISH, SAN_UNREADABLE, ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "hello", SAN_ENGLISH, SAN_UNREADABLE, ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "O-O", SAN_ENGLISH, SAN_NO_SUCH_MOVE, ""},
      // Two knights reach d2: the file or the rank is needed.
      {"4k3/8/8/8/8/8/8/1N2K1N1 w - -", "Nd2", SAN_ENGLISH, SAN_FOUND, "Nd2"},
      {"4k3/8/8/8/8/8/8/1N2K1N1 w - -", "Nd4", SAN_ENGLISH, SAN_NO_SUCH_MOVE, ""},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nd2", SAN_ENGLISH, SAN_AMBIGUOUS, ""},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nbd2", SAN_ENGLISH, SAN_FOUND, "Nbd2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Cfd2", SAN_SPANISH, SAN_FOUND, "Nfd2"},
      // Knights on one file: the rank tells them apart; three queens: both.
      {"4k3/8/8/8/8/2N5/8/2N1K3 w - -", "N3e2", SAN_ENGLISH, SAN_FOUND, "N3e2"},
      {"4k3/8/8/8/8/2N5/8/2N1K3 w - -", "Ne2", SAN_ENGLISH, SAN_AMBIGUOUS, ""},
      {"4k3/8/8/8/Q1Q5/8/Q7/4K3 w - -", "Qa4b3", SAN_ENGLISH, SAN_FOUND, "Qa4b3"},
      {"4k3/8/8/8/Q1Q5/8/Q7/4K3 w - -", "Qab3", SAN_ENGLISH, SAN_AMBIGUOUS, ""},
      // A pinned knight: the other one is the only reading.
      {"4k3/4r3/8/8/8/8/4N3/2N1K3 w - -", "Nd4", SAN_ENGLISH, SAN_KING_IN_CHECK, ""},
      {"4k3/4r3/8/8/8/5N2/4N3/4K3 w - -", "Nd4", SAN_ENGLISH, SAN_FOUND, "Nd4"},
      // Castling, in every spelling; the check sign is written.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0", SAN_ENGLISH, SAN_FOUND, "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O-O", SAN_SPANISH, SAN_FOUND, "O-O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "o-o", SAN_ENGLISH, SAN_FOUND, "O-O"},
      {"5k2/8/8/8/8/8/8/4K2R w K -", "O-O", SAN_ENGLISH, SAN_FOUND, "O-O+"},
      // Promotions in the ways files write them; with no piece named, refused.
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8=Q", SAN_ENGLISH, SAN_FOUND, "e8=Q"},
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8Q", SAN_ENGLISH, SAN_FOUND, "e8=Q"},
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8(N)", SAN_ENGLISH, SAN_FOUND, "e8=N"},
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8=D", SAN_SPANISH, SAN_FOUND, "e8=Q"},
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8=T", SAN_SPANISH, SAN_FOUND, "e8=R"},
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8", SAN_ENGLISH, SAN_NO_PROMOTION, ""},
      {"8/4P3/8/8/8/8/k7/4K3 w - -", "e8=K", SAN_ENGLISH, SAN_UNREADABLE, ""},
      // En passant as the capture it is, with or without "e.p."; a capture
      // written without its x, and a check or mate sign that is wrong.
      {"rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "exd6", SAN_ENGLISH, SAN_FOUND, "exd6"},
      {"rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "exd6e.p.", SAN_ENGLISH, SAN_FOUND, "exd6"},
      {"rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "ed6", SAN_ENGLISH, SAN_FOUND, "exd6"},
      {"rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "exf6#", SAN_ENGLISH, SAN_FOUND, "exf6"},
      // A bishop and a pawn that both take on c3: the case says which.
      {"4k3/8/8/8/3q4/2n5/1P1B4/4K3 w - -", "Bxc3", SAN_ENGLISH, SAN_FOUND, "Bxc3"},
      {"4k3/8/8/8/3q4/2n5/1P1B4/4K3 w - -", "bxc3", SAN_ENGLISH, SAN_FOUND, "bxc3"},
      {"4k3/8/8/8/3q4/2n5/1P1B4/4K3 w - -", "BXC3", SAN_SPANISH, SAN_FOUND, "Bxc3"},
      {"4k3/8/8/8/3q4/2n5/1P1B4/4K3 w - -", "Axc3", SAN_SPANISH, SAN_FOUND, "Bxc3"},
      // Mate is written with #.
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Ra8", SAN_ENGLISH, SAN_FOUND, "Ra8#"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Ta8", SAN_SPANISH, SAN_FOUND, "Ra8#"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Rg2", SAN_SPANISH, SAN_FOUND, "Kg2"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(set_up_unchecked(c.fen)) << c.fen;
    ply = 0;
    move_start[0] = 0;
    const uint64_t key = hash_key;
    const SanResult r = read_san(c.text, c.letters);
    EXPECT_EQ(r.status, c.status) << c.fen << " " << c.text;
    EXPECT_EQ(hash_key, key);
    if (r && c.status == SAN_FOUND) {
      EXPECT_EQ(san_of(r.index, SAN_ENGLISH), c.move) << c.text;
    }
  }
}

// The refusal names what it needs: the two knights, the king that would be
// left in check.
TEST_F(San, RefusalsNameTheMenAndTheKing) {
  ASSERT_TRUE(set_up_unchecked("4k3/8/8/8/8/5N2/8/1N2K3 w - -"));
  ply = 0;
  move_start[0] = 0;
  SanResult r = read_san("Cd2", SAN_SPANISH);
  ASSERT_EQ(r.status, SAN_AMBIGUOUS);
  ASSERT_EQ(r.candidates, 2);
  EXPECT_EQ(r.piece, KNIGHT);
  EXPECT_EQ(r.to, D2);
  EXPECT_EQ(r.from[0] + r.from[1], B1 + F3);
  ASSERT_TRUE(set_up_unchecked("4k3/4r3/8/8/8/8/4N3/4K3 w - -"));
  r = read_san("Nc3", SAN_ENGLISH);
  EXPECT_EQ(r.status, SAN_KING_IN_CHECK);
  EXPECT_EQ(r.king_square, E1);
}

// Spanish letters are written for the console.
TEST_F(San, SpanishLettersAreWritten) {
  ASSERT_TRUE(set_up_unchecked("r3k2r/8/8/8/8/3Q4/1B6/R3K1NR w KQkq -"));
  const std::vector<std::string> texts = all_san(SAN_SPANISH);
  for (const char* t : {"Dd2", "Ch3", "Axh8", "Tb1", "Re2", "O-O-O"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

}  // namespace
}  // namespace zq
