// Chess960: castling by its rules, its FEN fields, the start positions, and
// the game through the console, CECP and UCI. Perft counts come from a peer
// engine (tests/data/perft_chess960.epd).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/chess960_start.h"
#include "core/fen.h"
#include "core/game_settings.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "tests/session.h"
#include "tests/test_uci_session.h"
#include "notation/move_text.h"
#include "moves/perft.h"

namespace zq {
namespace {

class Chess960 : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    chess960_game = CHESS960_BY_FEN;
  }
  void TearDown() override {
    chess960_game = CHESS960_OFF;
    free_tables();
    init_engine();
  }
};

struct FixtureLine {
  std::string fen;
  std::vector<uint64_t> counts;  // depth 1, 2, ...
};

std::vector<FixtureLine> read_fixture() {
  std::vector<FixtureLine> lines;
  std::ifstream in(std::string(ZQ_TEST_DATA) + "/perft_chess960.epd");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    FixtureLine f;
    size_t at = line.find(" ;");
    f.fen = line.substr(0, at);
    while (f.fen.back() == ' ') f.fen.pop_back();
    while (at != std::string::npos) {
      const size_t next = line.find(" ;", at + 2);
      std::istringstream field(line.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
      std::string depth;
      uint64_t n = 0;
      field >> depth >> n;
      f.counts.push_back(n);
      at = next;
    }
    lines.push_back(f);
  }
  return lines;
}

// Text of every legal castling at the root, in generation order.
std::string castlings() {
  std::string text;
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  for (int i = move_start[0]; i < move_start[1]; i++) {
    if (!move_list[i].castling) continue;
    make_move(i);
    const bool legal = move_was_legal();
    unmake_move();
    if (!legal) continue;
    if (!text.empty()) text += ' ';
    text += coordinate_text(i);
  }
  return text;
}

std::string fen_now() {
  char fen[FEN_TEXT_SIZE];
  write_fen(fen, 1);
  return fen;
}

TEST_F(Chess960, StartPositionsFollowTheStandardNumbering) {
  const std::vector<FixtureLine> lines = read_fixture();
  ASSERT_GE(lines.size(), 960u);
  char fen[96];
  for (int n = 0; n < 960; n++) {
    chess960_start_fen(n, fen);
    EXPECT_EQ(lines[n].fen, fen) << n;
  }
  chess960_start_fen(0, fen);
  EXPECT_STREQ(fen, "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1");
  chess960_start_fen(518, fen);
  EXPECT_STREQ(fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// The castling field in either form, read and written back in X-FEN: K and
// Q for the outermost rook of a wing, its file for a rook inside another.
TEST_F(Chess960, CastlingFieldsReadAndWritten) {
  struct Case {
    const char* fen;
    const char* written;  // the castling field write_fen gives
    const char* castling;  // the legal castlings, king takes rook
  } cases[] = {
      // The f-rook stands left of the king on g1: the queen side's.
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", "KQkq", ""},
      {"1k3r1r/pppppppp/8/8/8/8/PPPPPPPP/1K3R1R w Ff - 0 1", "Ff", "b1f1"},
      {"1k3r1r/pppppppp/8/8/8/8/PPPPPPPP/1K3R1R w Kk - 0 1", "Kk", ""},
      // Two rights of one wing: the last one counts.
      {"1k3r1r/pppppppp/8/8/8/8/PPPPPPPP/1K3R1R w FHfh - 0 1", "Kk", ""},
      {"r1k1r3/pppppppp/8/8/8/8/PPPPPPPP/R1K1R3 w KQkq - 0 1", "KQkq", "c1e1 c1a1"},
      {"r1k1r3/pppppppp/8/8/8/8/PPPPPPPP/R1K1R3 w EAea - 0 1", "KQkq", "c1e1 c1a1"},
      {"r1k1r3/pppppppp/8/8/8/8/PPPPPPPP/R1K1R3 b Aa - 0 1", "Qq", "c8a8"},
      // Normal chess named by files is normal chess under these rules too.
      {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", "KQkq", "e1h1 e1a1"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(parse_fen(c.fen), 1) << c.fen;
    EXPECT_EQ(chess960, 1) << c.fen;
    std::istringstream f(fen_now());
    std::string placement, colour, rights;
    f >> placement >> colour >> rights;
    EXPECT_EQ(rights, c.written) << c.fen;
    EXPECT_EQ(castlings(), c.castling) << c.fen;
  }
}

// A FEN of normal chess stays normal chess; a right whose king or rook is
// off the classical squares makes the position a Chess960 one; and with
// Chess960 off (the protocols in normal chess) the field reads as ever.
TEST_F(Chess960, WhichFensAreChess960) {
  parse_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(chess960, 0);
  EXPECT_EQ(castlings(), "e1g1 e1c1");
  parse_fen("r3k2r/8/8/8/8/8/8/R4K1R w KQ - 0 1");
  EXPECT_EQ(chess960, 1);
  EXPECT_EQ(castlings(), "f1h1 f1a1");
  chess960_game = CHESS960_OFF;
  parse_fen("r3k2r/8/8/8/8/8/8/R4K1R w KQ - 0 1");
  EXPECT_EQ(chess960, 0);
  EXPECT_EQ(castlings(), "");
  parse_fen("r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1");
  EXPECT_EQ(chess960, 0);
  EXPECT_EQ(castlings(), "e1g1 e1c1");
  EXPECT_EQ(fen_now(), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 2 1");
}

// Castlings whose king or rook stays, whose men swap squares, and those
// the path or the rook's leaving forbids; each made and taken back.
TEST_F(Chess960, CastlingMadeAndTakenBack) {
  struct Case {
    const char* fen;
    const char* castling;  // legal castlings
    const char* after;     // placement after the first, or "" for none
  } cases[] = {
      // The king stays on g1; the rook crosses to f1.
      {"6k1/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", "6k1/8/8/8/8/8/8/5RK1"},
      // The rook stays on f1; the king steps to g1.
      {"6k1/8/8/8/8/8/8/4KR2 w F - 0 1", "e1f1", "6k1/8/8/8/8/8/8/5RK1"},
      // King d1 and rook c1 change places.
      {"6k1/8/8/8/8/8/8/2RK4 w C - 0 1", "d1c1", "6k1/8/8/8/8/8/8/2KR4"},
      // King b1, rook a1, the long castling moves both right.
      {"6k1/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", "6k1/8/8/8/8/8/8/2KR4"},
      // A man on the rook's way, on the king's way, or on its target.
      {"6k1/8/8/8/8/8/8/RNK5 w A - 0 1", "", ""},
      {"6k1/8/8/8/8/8/8/1K3NR1 w G - 0 1", "", ""},
      // A square of the king's path attacked, or its start.
      {"5rk1/8/8/8/8/8/8/1K5R w H - 0 1", "", ""},
      {"1r4k1/8/8/8/8/8/8/1K5R w H - 0 1", "", ""},
      // An enemy rook behind the castling rook: c1 is attacked once b1 is
      // empty, so the long castling is illegal.
      {"6k1/8/8/8/8/8/8/rR2K3 w B - 0 1", "", ""},
      // Black, the king on f8 and the rook on h8: the king's own square
      // is its target's neighbour.
      {"5k1r/8/8/8/8/8/8/4K3 b h - 0 1", "f8h8", "5rk1/8/8/8/8/8/8/4K3"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set_up_unchecked(c.fen), 1) << c.fen;
    const std::string before = fen_now();
    EXPECT_EQ(castlings(), c.castling) << c.fen;
    if (!*c.after) continue;
    ply = 0;
    move_start[0] = 0;
    generate_moves();
    int slot = -1;
    for (int i = move_start[0]; i < move_start[1]; i++)
      if (move_list[i].castling) slot = i;
    ASSERT_GE(slot, 0) << c.fen;
    make_move(slot);
    const std::string after = fen_now();
    EXPECT_EQ(after.substr(0, after.find(' ')), c.after) << c.fen;
    EXPECT_EQ(after.substr(after.find(' ') + 3, 1), "-") << c.fen;  // no right left to the side that castled
    unmake_move();
    EXPECT_EQ(fen_now(), before) << c.fen;
  }
}

// Typed castlings: O-O and O-O-O, and in Chess960 the king's own two squares
// where no other move has them.
TEST_F(Chess960, CastlingTyped) {
  struct Case {
    const char* fen;
    const char* text;
    const char* after;  // placement after the move, "" when refused
  } cases[] = {
      {"6k1/8/8/8/8/8/8/4K2R w H - 0 1", "e1g1", "6k1/8/8/8/8/8/8/5RK1"},
      {"6k1/8/8/8/8/8/8/4K2R w H - 0 1", "O-O", "6k1/8/8/8/8/8/8/5RK1"},
      {"6k1/8/8/8/8/8/8/4K2R w H - 0 1", "0-0-0", ""},
      {"6k1/8/8/8/8/8/8/RK6 w A - 0 1", "o-o-o", "6k1/8/8/8/8/8/8/2KR4"},
      {"6k1/8/8/8/8/8/8/RK6 w A - 0 1", "b1c1", "6k1/8/8/8/8/8/8/R1K5"},  // the king's step
      {"6k1/8/8/8/8/8/8/5K1R w H - 0 1", "f1g1", "6k1/8/8/8/8/8/8/6KR"},  // the king's step
      {"6k1/8/8/8/8/8/8/5K1R w H - 0 1", "f1h1", "6k1/8/8/8/8/8/8/5RK1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O-O", "r3k2r/8/8/8/8/8/8/2KR3R"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(parse_fen(c.fen), 1) << c.fen;
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.text);
    const MoveTextResult r = parse_move(text);
    EXPECT_EQ(static_cast<bool>(r), *c.after != 0) << c.fen << " " << c.text;
    if (!r) continue;
    const std::string after = fen_now();
    EXPECT_EQ(after.substr(0, after.find(' ')), c.after) << c.fen << " " << c.text;
  }
}

// A subset of the peer's counts with the position checker on after every
// make and unmake: every 40th start position and every 10th game position,
// to depth 3.
TEST_F(Chess960, PeerCountsShallow) {
  const std::vector<FixtureLine> lines = read_fixture();
  ASSERT_GE(lines.size(), 1160u);
  for (size_t i = 0; i < lines.size(); i += i < 960 ? 40 : 10) {
    ASSERT_EQ(parse_fen(lines[i].fen.c_str()), 1) << lines[i].fen;
    EXPECT_EQ(perft(3), lines[i].counts[2]) << lines[i].fen;
  }
}

// Every position of the fixture at its deepest count, by the Release
// binary's perft tool, which takes the FEN as it is.
TEST(Chess960PerftDeep, AllPeerCounts) {
  const std::vector<FixtureLine> lines = read_fixture();
  int deeper = 0;
  for (const FixtureLine& l : lines) {
    const std::string cmd = std::string(ZQ_BINARY) + " perft " + std::to_string(l.counts.size()) + " '" + l.fen + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    const size_t at = out.find("Nodes: ");
    ASSERT_NE(at, std::string::npos) << l.fen << "\n" << out;
    EXPECT_EQ(std::stoull(out.substr(at + 7)), l.counts.back()) << l.fen << " depth " << l.counts.size();
    deeper += l.counts.size() >= 5;
  }
  EXPECT_GE(deeper, 40);
}

}  // namespace
}  // namespace zq

namespace zq_test {
namespace {

// UCI_Chess960 on: castling read and written as the king taking its rook.
TEST(Chess960Uci, CastlingAsKingTakesRook) {
  Uci u;
  EXPECT_NE(u.s.output().find("option name UCI_Chess960 type check default false"), std::string::npos);
  u.set("UCI_Chess960", "true");
  // Start position 96 (BBQNRNKR) after 1. Ng3 Ng6: the short castlings are
  // free (king g1, rook h1, f1 empty).
  u.s.send("position fen bbqnrnkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRNKR w KQkq - 0 1 moves f1g3 f8g6");
  // The reply the engine expects may follow as "ponder".
  const std::regex castles_short("bestmove g1h1( ponder [a-h][1-8][a-h][1-8])?");
  EXPECT_TRUE(std::regex_match(u.bestmove_after("go depth 2 searchmoves g1h1"), castles_short));
  u.s.send("position fen bbqnrnkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRNKR w HEhe - 0 1 moves f1g3 f8g6 g1h1");
  const std::regex black_castles_short("bestmove g8h8( ponder [a-h][1-8][a-h][1-8])?");
  EXPECT_TRUE(std::regex_match(u.bestmove_after("go depth 2 searchmoves g8h8"), black_castles_short));
  // The classical start under the option castles as e1h1.
  u.s.send("position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6");
  const std::string out = u.search("go depth 3 searchmoves e1h1");
  EXPECT_NE(out.find("pv e1h1"), std::string::npos) << out;
  EXPECT_NE(out.find("bestmove e1h1"), std::string::npos) << out;
  u.s.send("quit");
}

// XBoard's fischerandom: offered with --chess960 only; castling as O-O.
TEST(Chess960Cecp, VariantWithCastlingAsOO) {
  Session plain(Session::PIPES);
  plain.send("xboard");
  plain.send("protover 2");
  ASSERT_TRUE(plain.wait_for("done=1"));
  EXPECT_NE(plain.output().find("feature analyze=1 ping=1 draw=0 variants=\"normal\"\n"), std::string::npos);
  plain.send("quit");

  Session s(Session::PIPES, "--chess960");
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("done=1"));
  EXPECT_NE(s.output().find("variants=\"normal,fischerandom\"\n"), std::string::npos);
  s.send("new");
  s.send("variant fischerandom");
  s.send("force");
  s.send("setboard bbqnrnkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRNKR w KQkq - 0 1");
  s.mark();
  for (const char* m : {"f1g3", "f8g6", "O-O", "O-O"}) s.send(m);
  s.send("ping 1");
  ASSERT_TRUE(s.wait_for("pong 1"));
  EXPECT_EQ(s.since_mark().find("Error"), std::string::npos) << s.since_mark();
  // White has castled: O-O-O is refused.
  s.mark();
  s.send("O-O-O");
  ASSERT_TRUE(s.wait_for("Error"));
  s.send("quit");
}

// The engine itself sends a Chess960 castling as O-O.
TEST(Chess960Cecp, EngineCastlesAsOO) {
  Session s(Session::PIPES, "--chess960");
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("done=1"));
  s.send("new");
  s.send("variant fischerandom");
  s.send("force");
  // Castling is White's only move: the king on g1 cannot step to f1, f2
  // or g2, the rook and the pawn are blocked; the rook crosses to f1.
  s.send("setboard k4r2/8/8/8/4b3/7p/7P/6KR w H - 0 1");
  s.send("sd 3");
  s.mark();
  s.send("go");
  ASSERT_TRUE(s.wait_for("move "));
  s.wait_for_end_of_line(1000);
  EXPECT_NE(s.since_mark().find("move O-O"), std::string::npos) << s.since_mark();
  s.send("quit");
}

// The console's Chess960 start over a pseudo-terminal: the diagram of the
// start position, castling typed as O-O.
TEST(Chess960Console, NewGameFromAStartPosition) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("nueva960 0");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  const std::string start = s.since_mark();
  EXPECT_NE(start.find(" Chess960: 0\n"), std::string::npos) << start;
  EXPECT_NE(start.find(" 1 | A | A | D | C | C | T | R | T |"), std::string::npos) << start;
  EXPECT_NE(start.find(" 8 |*A |*A |*D |*C |*C |*T |*R |*T |"), std::string::npos) << start;
  s.mark();
  s.send("nueva960 960");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  EXPECT_NE(s.since_mark().find(" Chess960: un numero de 0 a 959"), std::string::npos);
  s.send("nueva960 96");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.send("dos");
  for (const char* m : {"f1g3", "f8g6"}) {
    s.mark();
    s.send(m);
    ASSERT_TRUE(s.wait_for("Su jugada: "));
  }
  s.mark();
  s.send("o-o");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("d");
  ASSERT_TRUE(s.wait_for("JUEGAN"));
  const std::string castled = s.since_mark();
  EXPECT_NE(castled.find(" 1 | A | A | D | C | T | T | R |   |"), std::string::npos) << castled;
  // The king taking its own rook names the castling too.
  s.mark();
  s.send("g8h8");
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.mark();
  s.send("d");
  ASSERT_TRUE(s.wait_for("JUEGAN"));
  EXPECT_NE(s.since_mark().find(" 8 |*A |*A |*D |*C |*T |*T |*R |   |"), std::string::npos) << s.since_mark();
  s.send("q");
}

}  // namespace
}  // namespace zq_test
