// PGN: real games written by another program read and played, the engine's
// SAN of every move the same as theirs; odd files; the export format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/position.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "notation/san.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "notation/pgn.h"

namespace zq {
namespace {

class Pgn : public EngineTest {};

std::string file_text(const std::string& name) {
  std::ifstream in(std::string(ZQ_TEST_DATA) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The SAN the engine writes for every move of a game as it is replayed.
std::vector<std::string> engine_san(const PgnGame& g) {
  std::vector<std::string> out;
  parse_fen(pgn_start_fen(g).c_str());
  for (const PgnMove& m : g.moves) {
    ply = 0;
    move_start[0] = 0;
    const SanResult r = read_san(m.san.c_str(), SAN_ENGLISH);
    if (!r) break;
    char text[SAN_TEXT_SIZE];
    write_san(r.index, SAN_ENGLISH, text);
    out.push_back(text);
    make_move(r.index);
  }
  return out;
}

// Eighty games of a match written by pgn-extract: all read, all legal, and
// the engine writes each move as pgn-extract did; written again by the
// engine and read back, they are the same games.
TEST_F(Pgn, RealGamesReadPlayAndWriteBack) {
  const PgnFile file = read_pgn(file_text("fast_games.pgn"), false);
  ASSERT_TRUE(file.errors.empty()) << file.errors[0].line;
  ASSERT_EQ(file.games.size(), 80u);
  int moves = 0;
  for (const PgnGame& g : file.games) {
    PgnError e;
    ASSERT_TRUE(play_pgn_game(g, &e)) << "game " << g.number << " line " << e.line << " " << e.text;
    std::vector<std::string> theirs;
    for (const PgnMove& m : g.moves) theirs.push_back(m.san);
    EXPECT_EQ(engine_san(g), theirs) << "game " << g.number;
    moves += static_cast<int>(g.moves.size());
    const std::string written = write_pgn(g);
    const PgnFile again = read_pgn(written, false);
    ASSERT_EQ(again.games.size(), 1u) << written;
    EXPECT_EQ(again.games[0].tags, g.tags);
    EXPECT_EQ(again.games[0].result, g.result);
    ASSERT_EQ(again.games[0].moves.size(), g.moves.size());
    for (size_t i = 0; i < g.moves.size(); i++) EXPECT_EQ(again.games[0].moves[i].san, g.moves[i].san);
  }
  EXPECT_GT(moves, 4000);
}

// Comments of both kinds, NAGs and marks, variations, escaped quotes and an
// escape line are read; a game with an error is reported by its line and
// left out, and the games after it are read.
TEST_F(Pgn, OddFileIsReadAndItsErrorsToldByLine) {
  const PgnFile file = read_pgn(file_text("odd_games.pgn"), true);
  ASSERT_EQ(file.games.size(), 4u);
  const PgnGame& g = file.games[0];
  EXPECT_EQ(g.tag("Event"), "Odd \"quoted\" event");
  EXPECT_EQ(g.tag("Site"), "C:\\games");
  EXPECT_EQ(g.comment, "A comment before the moves.");
  ASSERT_EQ(g.moves.size(), 10u);
  EXPECT_EQ(g.moves[1].nags, std::vector<int>{1});
  EXPECT_EQ(g.moves[2].san, "Nf3");
  EXPECT_EQ(g.moves[2].nags, std::vector<int>{5});
  EXPECT_EQ(g.moves[2].comment, "a comment to the end of the line");
  ASSERT_EQ(g.moves[3].variations.size(), 1u);
  const std::vector<PgnMove>& v = g.moves[3].variations[0];
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].san, "d6");
  ASSERT_EQ(v[1].variations.size(), 1u);
  EXPECT_EQ(v[1].variations[0][1].san, "Be7");
  EXPECT_EQ(g.moves[5].nags, std::vector<int>{6});
  EXPECT_EQ(g.moves[5].comment, "Morphy's");
  EXPECT_EQ(g.moves[8].san, "O-O");
  EXPECT_EQ(g.result, "1-0");
  PgnError e;
  EXPECT_TRUE(play_pgn_game(g, &e));

  // Games 2 (the comment opened on line 15) and 5 (line 30) are left out.
  ASSERT_EQ(file.errors.size(), 2u);
  EXPECT_EQ(file.errors[0].game, 2);
  EXPECT_EQ(file.errors[0].problem, PGN_OPEN_COMMENT);
  EXPECT_EQ(file.errors[0].line, 15);
  EXPECT_EQ(file.errors[1].game, 5);
  EXPECT_EQ(file.errors[1].problem, PGN_BAD_TAG);
  EXPECT_EQ(file.errors[1].line, 30);

  // Game 3 reads but its third move is not legal: told with its line.
  const PgnGame& illegal = file.games[1];
  EXPECT_EQ(illegal.number, 3);
  EXPECT_FALSE(play_pgn_game(illegal, &e));
  EXPECT_EQ(e.problem, PGN_BAD_MOVE);
  EXPECT_EQ(e.text, "Ke3");
  EXPECT_EQ(e.line, 21);
  EXPECT_EQ(e.reason, SAN_NO_SUCH_MOVE);
  EXPECT_EQ(game_ply, 2);

  EXPECT_EQ(file.games[2].number, 4);
  EXPECT_TRUE(play_pgn_game(file.games[2], &e));
  EXPECT_EQ(file.games[3].number, 6);
  EXPECT_EQ(file.games[3].result, "*");
  EXPECT_EQ(file.games[3].moves.size(), 2u);

  // Skipping the variations keeps the main line.
  const PgnFile plain = read_pgn(file_text("odd_games.pgn"), false);
  EXPECT_TRUE(plain.games[0].moves[3].variations.empty());
  EXPECT_EQ(plain.games[0].moves.size(), 10u);
}

// The export format: the roster first, the other tags after it, numbers
// from the FEN's move, "N..." after a comment or a variation, lines of at
// most 80 characters.
TEST_F(Pgn, ExportFormat) {
  PgnFile file = read_pgn(file_text("odd_games.pgn"), true);
  PgnGame& g = file.games[0];
  g.moves[6].comment = std::string(200, 'x').replace(50, 1, " ").replace(120, 1, " ");
  const std::string out = write_pgn(g);
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    all.push_back(line);
  }
  ASSERT_GT(all.size(), 8u);
  std::string flat = out;
  for (char& c : flat)
    if (c == '\n') c = ' ';
  EXPECT_EQ(all[0], "[Event \"Odd \\\"quoted\\\" event\"]");
  EXPECT_EQ(all[1], "[Site \"C:\\\\games\"]");
  EXPECT_EQ(all[2], "[Date \"????.??.??\"]");
  EXPECT_EQ(all[3], "[Round \"?\"]");
  EXPECT_EQ(all[6], "[Result \"1-0\"]");
  EXPECT_EQ(all[7], "");
  EXPECT_NE(flat.find("{A comment before the moves.} 1. e4 e5 $1 2. Nf3 $5 {a comment to the end of the line} 2... Nc6"),
            std::string::npos) << out;
  EXPECT_NE(flat.find("(2... d6 3. d4 (3. Bc4 Be7) 3... exd4) 3. Bb5"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 6), " 1-0\n\n");

  // A game from a position numbers its moves from the FEN's.
  const std::string positional = write_pgn(file.games[2]);
  EXPECT_NE(positional.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 12\"]\n\n12... Kd7 13. e4 Ke6 1/2-1/2\n"),
            std::string::npos) << positional;
}

// A result with a mark after it ends the game as the bare result does; it
// is no move (the writer would write it back as the result and lose a move).
TEST_F(Pgn, ResultWithAMarkIsTheResult) {
  const PgnFile file = read_pgn("1. e4 e5 2. Nf3 1-0?\n\n1. d4 d5 0-1!! *\n", true);
  ASSERT_EQ(file.games.size(), 2u);
  EXPECT_EQ(file.games[0].moves.size(), 3u);
  EXPECT_EQ(file.games[0].result, "1-0");
  EXPECT_EQ(file.games[1].moves.size(), 2u);
  const PgnFile again = read_pgn(write_pgn(file.games[0]), true);
  ASSERT_EQ(again.games.size(), 1u);
  EXPECT_EQ(again.games[0].moves.size(), 3u);
}

// Move numbers run into one another and into the result ("1...1.1/2-1/2")
// are all passed over: the result ends the game, and what the writer then
// writes reads back as the same game.
TEST_F(Pgn, MoveNumbersRunIntoEachOtherAndTheResult) {
  const PgnFile file = read_pgn("1. e4 e5 2. Nf3 1...1.1/2-1/2\n\n1. d4 2...3.d5 *\n", true);
  ASSERT_EQ(file.games.size(), 2u);
  EXPECT_EQ(file.games[0].moves.size(), 3u);
  EXPECT_EQ(file.games[0].result, "1/2-1/2");
  ASSERT_EQ(file.games[1].moves.size(), 2u);
  EXPECT_EQ(file.games[1].moves[1].san, "d5");
  const PgnFile again = read_pgn(write_pgn(file.games[0]), true);
  ASSERT_EQ(again.games.size(), 1u);
  EXPECT_EQ(again.games[0].moves.size(), 3u);
}

}  // namespace
}  // namespace zq
