// The lines a GUI is shown and the ponder move: a line the search cut short
// is carried on from the table, with legal moves only and no loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/piece_code.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "tests/engine_fixture.h"
#include "tests/session.h"
#include "tests/test_search_util.h"
#include "tests/test_uci_session.h"
#include "tests/test_xboard_session.h"

namespace zq {
namespace {

using search_test::sq;
using zq_test::Session;
using zq_test::Uci;

// After 1.e4 e5: a second search of the same depth finds the first one's
// line in the table and, before the table completed it, showed one move.
constexpr const char* OPEN_GAME = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
// A queen and a rook down, White has a perpetual check: Qg5+ Kh8 Qf6+ Kg8
// Qg5+ repeats.
constexpr const char* PERPETUAL = "q4rk1/5p1p/8/8/8/r7/3Q2PP/7K w - - 0 1";

struct Style {
  const char* name;
  int depth;  // a depth at which the second search's own line is one move long
};
const Style STYLES[] = {{"classic", 7}, {"strong", 8}};

class PrincipalVariation : public EngineTest {};

// The words of the last line of text that starts with start.
std::vector<std::string> last_line_words(const std::string& text, const std::string& start) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) {
      words.clear();
      std::istringstream w(line);
      for (std::string word; w >> word;) words.push_back(word);
    }
  return words;
}

// The moves of the last UCI "info" line with a line.
std::vector<std::string> uci_line(const std::string& text) {
  const std::vector<std::string> w = last_line_words(text, "info depth");
  std::vector<std::string> moves;
  bool in_pv = false;
  for (const std::string& word : w) {
    if (in_pv) moves.push_back(word);
    if (word == "pv") in_pv = true;
  }
  return moves;
}

// Plays the moves from fen with the engine's own generator as far as each
// is legal in turn: "e7e8q" as UCI writes it, "Ng1-f3" or " e5xd4" as the
// CECP thinking line does. Returns the keys of the positions met, the
// start's first; one more than the moves when all are legal.
std::vector<uint64_t> play_line(const char* fen, const std::vector<std::string>& moves) {
  std::vector<uint64_t> keys;
  EXPECT_EQ(parse_fen(fen), 1) << fen;
  keys.push_back(hash_key);
  for (const std::string& text : moves) {
    const bool cecp = text.size() >= 5 && (text[text.size() - 3] == '-' || text[text.size() - 3] == 'x');
    const std::string from = cecp ? text.substr(text.size() - 5, 2) : text.substr(0, 2);
    const std::string to = cecp ? text.substr(text.size() - 2, 2) : text.substr(2, 2);
    int promotion = 0;
    if (!cecp && text.size() == 5) promotion = text[4] == 'n' ? KNIGHT : text[4] == 'b' ? BISHOP : text[4] == 'r' ? ROOK : QUEEN;
    const int i = search_test::find_move(from.c_str(), to.c_str(), promotion);
    if (i < 0) break;
    make_move(i);
    if (!move_was_legal()) break;
    ply = 0;
    keys.push_back(hash_key);
  }
  ply = 0;
  return keys;
}

// Every move of the line is legal in turn, and it is longer than one move.
void expect_legal_line(const char* fen, const std::vector<std::string>& line, const std::string& out) {
  EXPECT_GE(line.size(), 2u) << out;
  EXPECT_EQ(play_line(fen, line).size(), line.size() + 1) << out;
}

// bestmove X ponder Y: X begins the last line shown, Y follows it there and
// is legal after X.
void expect_ponder(const char* fen, const std::vector<std::string>& line, const std::string& out) {
  const std::vector<std::string> best = last_line_words(out, "bestmove");
  ASSERT_EQ(best.size(), 4u) << out;
  EXPECT_EQ(best[2], "ponder") << out;
  ASSERT_GE(line.size(), 2u) << out;
  EXPECT_EQ(best[1], line[0]) << out;
  EXPECT_EQ(best[3], line[1]) << out;
  EXPECT_EQ(play_line(fen, {best[1], best[3]}).size(), 3u) << out;
}

TEST_F(PrincipalVariation, UciLineCutByTheTableIsCompletedAndBestmoveCarriesPonder) {
  for (const Style& style : STYLES) {
    SCOPED_TRACE(style.name);
    Uci u;
    u.set("Style", style.name);
    const std::string go = "go depth " + std::to_string(style.depth);
    u.s.send(std::string("position fen ") + OPEN_GAME);
    u.search(go);
    u.s.send(std::string("position fen ") + OPEN_GAME);
    const std::string out = u.search(go);
    const std::vector<std::string> line = uci_line(out);
    expect_legal_line(OPEN_GAME, line, out);
    expect_ponder(OPEN_GAME, line, out);
  }
}

TEST_F(PrincipalVariation, CecpThinkingLineCutByTheTableIsCompleted) {
  for (const Style& style : STYLES) {
    SCOPED_TRACE(style.name);
    Session s(Session::PIPES, std::string("--style ") + style.name);
    s.send("xboard");
    s.send("protover 2");
    ASSERT_TRUE(s.wait_for("done=1\n"));
    s.send("new");
    s.send("force");
    s.send(std::string("setboard ") + OPEN_GAME);
    s.send("sd " + std::to_string(style.depth));
    s.send("post");
    s.send("go");
    ASSERT_TRUE(s.wait_for("move ", 60000));
    // The same search again: its line comes from the table.
    s.send("force");
    s.send("undo");
    ASSERT_TRUE(zq_test::sync(s, 1));
    s.mark();
    s.send("go");
    ASSERT_TRUE(s.wait_for("move ", 60000));
    ASSERT_TRUE(zq_test::sync(s, 2));
    const std::string out = s.since_mark();
    const std::vector<std::string> w = last_line_words(out, std::to_string(style.depth) + " ");
    ASSERT_GE(w.size(), 5u) << out;
    const std::vector<std::string> line(w.begin() + 4, w.end());
    expect_legal_line(OPEN_GAME, line, out);
  }
}

// The completed line shows the perpetual up to its first repetition and
// stops there: the table's moves would go round and round.
TEST_F(PrincipalVariation, CompletedLineStopsAtTheFirstRepetition) {
  for (const Style& style : STYLES) {
    SCOPED_TRACE(style.name);
    Uci u;
    u.set("Style", style.name);
    u.s.send(std::string("position fen ") + PERPETUAL);
    const std::string out = u.search("go depth 6");
    const std::vector<std::string> line = uci_line(out);
    expect_legal_line(PERPETUAL, line, out);
    expect_ponder(PERPETUAL, line, out);
    const std::vector<uint64_t> keys = play_line(PERPETUAL, line);
    for (size_t i = 0; i + 1 < keys.size(); i++)
      for (size_t j = i + 1; j + 1 < keys.size(); j++) EXPECT_NE(keys[i], keys[j]) << i << " " << j << "\n" << out;
    bool last_repeats = false;
    for (size_t i = 0; i + 1 < keys.size(); i++) last_repeats = last_repeats || keys[i] == keys.back();
    EXPECT_TRUE(last_repeats) << out;
  }
}

}  // namespace
}  // namespace zq
