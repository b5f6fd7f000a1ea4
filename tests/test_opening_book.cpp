// Polyglot books: the key against its published values, the moves of the
// fixture book (tests/data/fixture_book.pgn made into fixture_book.bin by
// "polyglot make-book -min-game 1"), the faulty files, and the book under
// UCI and CECP.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "knowledge/opening_book.h"
#include "knowledge/polyglot_key.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "tests/sanitized_build.h"
#include "tests/session.h"
#include "notation/move_text.h"

namespace zq {
namespace {

// Checks the book at two levels: first by calling its functions inside the test process, then by
// driving a whole engine through Session. The in-process tests set up a board with play or
// parse_fen, open a book and ask book_choice for a move. Board, move list, open book and
// book_random are shared engine state, so the order is position first, choice after, and a loop
// over several lines goes back to the start with SetUp between them. The Session tests see only
// text and exit status, and tell a book move from a searched one by the engine's output.
const std::string kFixtureBook = std::string(ZQ_TEST_DATA) + "/fixture_book.bin";

// parse_move takes a writable, zero-terminated buffer, hence the copy. The moves are played one
// after another on the shared board, so each must be legal after those before it. A failing ASSERT
// leaves only this helper: the calling test runs on with the moves played so far.
void play(const std::vector<std::string>& moves) {
  for (const std::string& m : moves) {
    std::vector<char> text(m.begin(), m.end());
    text.push_back(0);
    ASSERT_TRUE(parse_move(text.data())) << m;
  }
}

// The book's choice for the board, as a coordinate text ("" for none).
std::string book_choice() {
  // The root moves are generated at ply 0 from slot 0, so move_start[1] is afterwards both the end
  // of the list and the number of moves. Illegal ones are marked before book_slot looks, since
  // generation alone does not rule them out. The slot is only drawn, not played, so repeated calls
  // ask about the same position.
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  const int m = move_start[1];
  mark_illegal_root_moves(m);
  const int slot = book_slot(m);
  return slot < 0 ? "" : coordinate_text(slot);
}

class BookTest : public EngineTest {
 protected:
  // The open book is engine state that outlives a test, so it is replaced here and the next test
  // does not draw from this one's file.
  void TearDown() override { open_book(""); }
};

// A line played from the starting position and the key expected at its end.
struct KeyCase {
  std::vector<std::string> moves;
  uint64_t key;
};

// The lines are picked for the parts of the key that are easy to get wrong. After f7f5 the pawn on
// e5 can take en passant, so the file counts; after e2e4 alone no pawn can, so it does not. The
// king moves e1e2 and e8f7 remove castling rights, b4c3 is itself an en passant capture, and a1a3
// gives up the queen-side right only.
TEST_F(BookTest, PolyglotKeysMatchThePublishedValues) {
  const KeyCase cases[] = {
      {{}, 0x463b96181691fc9cULL},
      {{"e2e4"}, 0x823c9b50fd114196ULL},
      {{"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
      {{"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
      {{"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22a48b5a8e47ff78ULL},
      {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652a607ca3f242c1ULL},
      {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00fdd303c946bdd9ULL},
      {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3c8123ea7b067637ULL},
      {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
  };
  for (const KeyCase& c : cases) {
    // Without this the next line would be played on top of the last one.
    SetUp();
    play(c.moves);
    EXPECT_EQ(polyglot_key(), c.key) << c.moves.size() << " moves";
  }
}

TEST_F(BookTest, FixtureMovesForTheStartAndAfterE4) {
  ASSERT_EQ(open_book(kFixtureBook.c_str()), nullptr);
  // polyglot dump-book lists 1.e4 (75%) and 1.d4 (25%), then 1...e5 (67%)
  // and 1...c5 (33%).
  std::set<std::string> first, reply;
  int e4 = 0;
  // A fixed seed makes the 400 draws the same in every run.
  book_random = Random{12345};
  for (int i = 0; i < 400; i++) {
    const std::string m = book_choice();
    first.insert(m);
    e4 += m == "e2e4";
  }
  EXPECT_EQ(first, (std::set<std::string>{"e2e4", "d2d4"}));
  // At 75% about 300 of the 400 draws should be e2e4. The standard deviation is near 9, so 50
  // either way leaves room for chance but still fails an even split, which would give about 200.
  EXPECT_GT(e4, 250);
  EXPECT_LT(e4, 350);
  play({"e2e4"});
  for (int i = 0; i < 50; i++) reply.insert(book_choice());
  EXPECT_EQ(reply, (std::set<std::string>{"e7e5", "c7c5"}));
  // The same seed, the same choices.
  SetUp();
  book_random = Random{99};
  // Three draws are joined because one proves little: at 75% to 25%, two independent draws agree
  // 62.5% of the time, three in a row only about 24%.
  const std::string a = book_choice() + book_choice() + book_choice();
  book_random = Random{99};
  EXPECT_EQ(book_choice() + book_choice() + book_choice(), a);
}

// Polyglot writes castling as the king moving to its own rook's square, here e1h1. The choice must
// come out as the engine's own e1g1, and playing that text must move the rook as well.
TEST_F(BookTest, CastlingAsKingTakesRookComesOutAsCastling) {
  ASSERT_EQ(open_book(kFixtureBook.c_str()), nullptr);
  play({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"});
  EXPECT_EQ(book_choice(), "e1g1");
  play({"e1g1"});
  EXPECT_EQ(board[G1], KING);
  EXPECT_EQ(board[F1], ROOK);
  // Out of the book: no move.
  play({"g8f6", "d2d3"});
  EXPECT_EQ(book_choice(), "");
}

// A book of one position's entries, written for the test.
std::string write_book(const char* name, uint64_t key, const std::vector<std::pair<int, int>>& moves) {
  // An entry is 16 bytes with the high byte first: key in 0 to 7, move in 8 and 9, weight in 10
  // and 11, the last four left zero. A weight of 500 is 0x01F4, written as 01 F4. Since all
  // entries share one key, the file is in key order however the moves are listed. The stream
  // closes on return, so the caller finds the bytes on disk.
  const std::string path = testing::TempDir() + name;
  std::ofstream f(path, std::ios::binary);
  for (const auto& [move, weight] : moves) {
    unsigned char e[16] = {};
    for (int i = 0; i < 8; i++) e[i] = static_cast<unsigned char>(key >> (56 - 8 * i));
    e[8] = static_cast<unsigned char>(move >> 8);
    e[9] = static_cast<unsigned char>(move);
    e[10] = static_cast<unsigned char>(weight >> 8);
    e[11] = static_cast<unsigned char>(weight);
    f.write(reinterpret_cast<const char*>(e), sizeof e);
  }
  return path;
}

// Squares count from a1 = 0 along the ranks to h8 = 63, and promotion 1 is a knight. So e7e8 as a
// knight is 1 << 12 | 52 << 6 | 60 = 4096 + 3328 + 60 = 7484.
int book_move(int from, int to, int promotion) { return promotion << 12 | from << 6 | to; }

TEST_F(BookTest, PromotionsAreReadAndIllegalEntriesSkipped) {
  ASSERT_TRUE(parse_fen("8/4P1k1/8/8/8/8/8/4K3 w - - 0 1"));
  const int e7 = 52, e8 = 60, e1 = 4, e3 = 20, g7 = 54;
  // e1e3 is not a move here, e7g7 neither; e7e8 as a knight is.
  const std::string path =
      write_book("promotion.bin", polyglot_key(),
                 {{book_move(e1, e3, 0), 500}, {book_move(e7, g7, 0), 500}, {book_move(e7, e8, 1), 1}});
  ASSERT_EQ(open_book(path.c_str()), nullptr);
  // The two illegal entries weigh 500 each against 1. If their weight still counted in the draw,
  // the knight promotion would come up about once in 1001, so five in a row show that it does not.
  for (int i = 0; i < 5; i++) EXPECT_EQ(book_choice(), "e7e8n");
}

TEST_F(BookTest, FaultyFilesAreRefusedWithAReason) {
  const std::string truncated = testing::TempDir() + "truncated.bin";
  {
    // One hundred bytes are six entries and four bytes over. The inner block closes both streams
    // before the file is opened as a book.
    std::ifstream in(kFixtureBook, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 100);
  }
  const std::string text = testing::TempDir() + "text.bin";
  std::ofstream(text) << "this is a text file, not a book: thirty-two bytes a line, sixteen more\n";
  const std::string empty = testing::TempDir() + "empty.bin";
  std::ofstream(empty).flush();
  const std::string unsorted = testing::TempDir() + "unsorted.bin";
  // Two whole entries, so the size is right and only the order is wrong: a key of 'z' bytes stands
  // before a smaller one of 'a' bytes.
  std::ofstream(unsorted) << std::string(16, 'z') << std::string(16, 'a');
  for (const std::string& path : {std::string("/no/such/book.bin"), truncated, text, empty, unsorted}) {
    const char* reason = open_book(path.c_str());
    ASSERT_NE(reason, nullptr) << path;
    // The reason must name the file, because the UCI and CECP tests below expect the path in what
    // the user is told.
    EXPECT_NE(std::string(reason).find(path), std::string::npos) << reason;
    EXPECT_FALSE(book_open());
    EXPECT_EQ(book_choice(), "");
  }
}

// Debian's gnuchess-book: "polyglot dump-book" gives 1.e4 39%, 1.d4 37%,
// 1.Nf3 12%, 1.c4 11%, and 1...c5 42%, 1...e5 30% after 1.e4, among the
// moves listed below.
TEST_F(BookTest, DebianBookMovesMatchItsDump) {
  const char* path = "/usr/share/games/gnuchess/book.bin";
  if (!std::ifstream(path)) GTEST_SKIP() << "gnuchess-book is not installed";
  ASSERT_EQ(open_book(path), nullptr);
  const std::set<std::string> first_moves = {"e2e4", "d2d4", "g1f3", "c2c4", "b1c3", "a2a3", "b2b3",
                                             "b2b4", "d2d3", "e2e3", "f2f4", "g2g3", "g2g4"};
  const std::set<std::string> replies = {"c7c5", "e7e5", "e7e6", "c7c6", "d7d6", "g7g6", "g8f6",
                                         "d7d5", "b8c6", "a7a6", "b7b6", "g7g5", "h7h6"};
  // One move's expected share, in percent, after a line; allowed points at the set that any drawn
  // move must belong to, so an empty choice fails too.
  struct Share {
    std::vector<std::string> moves;
    const std::set<std::string>* allowed;
    std::string move;
    int percent;
  };
  const Share shares[] = {{{}, &first_moves, "e2e4", 39}, {{}, &first_moves, "d2d4", 37},
                          {{"e2e4"}, &replies, "c7c5", 42}, {{"e2e4"}, &replies, "e7e5", 30}};
  for (const Share& c : shares) {
    SetUp();
    ASSERT_EQ(open_book(path), nullptr);
    play(c.moves);
    int hits = 0;
    for (int i = 0; i < 1000; i++) {
      const std::string m = book_choice();
      EXPECT_TRUE(c.allowed->count(m)) << m;
      hits += m == c.move;
    }
    // A thousand draws divided by ten give whole percents, so 425 hits count as 42. The standard
    // deviation is about 1.5 points, which makes a margin of 6 roughly four of them.
    EXPECT_NEAR(hits / 10, c.percent, 6) << c.move;
  }
}

using zq_test::Session;

// A book move is played at once; a sanitizer build, which starts and zeroes
// its tables several times slower, on a loaded machine may take seconds.
constexpr int ANSWER_MS = zq_test::SANITIZED_BUILD ? 20000 : 3000;

TEST(BookUci, BookMoveIsPlayedAtOnceAndShownWithItsLine) {
  Session s(Session::PIPES);
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  EXPECT_NE(s.output().find("option name OwnBook type check default true\n"), std::string::npos);
  EXPECT_NE(s.output().find("option name BookFile type string default <empty>\n"), std::string::npos);
  s.send("setoption name BookFile value " + kFixtureBook);
  s.send("position startpos moves e2e4");
  s.mark();
  // The move time is longer than the 3000 ms allowed for an answer in a plain build, so an engine
  // that used its time to search would fail the wait.
  s.send("go movetime 5000");
  ASSERT_TRUE(s.wait_for("bestmove", ANSWER_MS));
  // The wait ends as soon as the word "bestmove" arrives; the move after it may still be on its
  // way.
  s.wait_for_end_of_line(500);
  const std::string out = s.since_mark();
  // Either fixture reply will do, but the info string, the pv and bestmove must all name the same
  // one, with no nodes searched.
  const bool e5 = out.find("info string book move e7e5\n") != std::string::npos &&
                  out.find(" nodes 0 nps 0 pv e7e5\nbestmove e7e5") != std::string::npos;
  const bool c5 = out.find("info string book move c7c5\n") != std::string::npos &&
                  out.find(" nodes 0 nps 0 pv c7c5\nbestmove c7c5") != std::string::npos;
  EXPECT_TRUE(e5 || c5) << out;

  // Analysis and OwnBook off search instead.
  for (const std::string& setting : {std::string("go infinite"), std::string("analyse"), std::string("ownbook")}) {
    // The settings build on one another in this order. Analysis mode is switched off again before
    // OwnBook is, so the last round shows OwnBook alone keeping the book out. The book file stays
    // loaded and the position stays after e2e4, where the book has replies.
    if (setting == "analyse") s.send("setoption name UCI_AnalyseMode value true");
    if (setting == "ownbook") {
      s.send("setoption name UCI_AnalyseMode value false");
      s.send("setoption name OwnBook value false");
    }
    s.mark();
    s.send(setting == "go infinite" ? "go infinite" : "go depth 3");
    if (setting == "go infinite") {
      // An infinite search does not end by itself, so it is stopped once depth 3 shows that it is
      // really searching.
      ASSERT_TRUE(s.wait_for("info depth 3"));
      s.send("stop");
    }
    ASSERT_TRUE(s.wait_for("bestmove")) << setting;
    EXPECT_EQ(s.since_mark().find("book move"), std::string::npos) << setting;
    EXPECT_EQ(s.since_mark().find("nodes 0 "), std::string::npos) << setting;
  }
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

// The built-in two-move book shows its move as the line too, so that a
// GUI's analysis pane has something to show.
TEST(BookUci, BuiltInBookMoveCarriesItsLine) {
  Session s(Session::PIPES);
  s.send("uci");
  ASSERT_TRUE(s.wait_for("uciok"));
  s.send("position startpos");
  s.mark();
  s.send("go movetime 1000");
  ASSERT_TRUE(s.wait_for("bestmove", ANSWER_MS));
  s.wait_for_end_of_line(500);
  // The time is what the clock read: a loaded machine can make it 1 ms.
  EXPECT_TRUE(std::regex_search(s.since_mark(),
                                std::regex("info depth 1 score cp 0 time [0-9]+ nodes 0 nps 0 pv d2d4\nbestmove d2d4")))
      << s.since_mark();
}

TEST(BookUci, AFaultyFileIsToldAndTheEngineSearches) {
  Session s(Session::PIPES);
  s.send("uci");
  s.send("setoption name BookFile value /no/such/book.bin");
  ASSERT_TRUE(s.wait_for("info string book file /no/such/book.bin cannot be opened\n"));
  s.send("position startpos moves e2e4 e7e5");
  s.mark();
  s.send("go depth 2");
  ASSERT_TRUE(s.wait_for("bestmove"));
  // The refused file must leave the engine able to answer, and with a searched move.
  EXPECT_EQ(s.since_mark().find("book move"), std::string::npos);
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(BookConsole, TheConsoleAnswersFromTheBook) {
  Session s(Session::TERMINAL, "--book " + kFixtureBook);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  s.send("e2e4");
  ASSERT_TRUE(s.wait_for("Mi jugada: ", ANSWER_MS));
  s.wait_for_end_of_line(500);
  // Cut from the first answer prompt on, so that rfind at position 0 tests how the answer begins.
  // Both fixture replies to e2e4 are accepted.
  const std::string out = s.output().substr(s.output().find("Mi jugada: "));
  EXPECT_TRUE(out.rfind("Mi jugada: Pe7-e5", 0) == 0 || out.rfind("Mi jugada: Pc7-c5", 0) == 0) << out;
  s.send("Q");
  // Leaving the console with Q gives status 1, unlike quit under UCI and CECP, which gives 0.
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(BookCecp, CommandLineBookUnderXboardAndItsFault) {
  {
    Session s(Session::PIPES, "--book " + kFixtureBook);
    s.send("xboard");
    s.send("protover 2");
    ASSERT_TRUE(s.wait_for("done=1"));
    s.send("new");
    // After "new" the engine is told to move for White, so the answer must be one of the fixture's
    // two first moves.
    s.send("go");
    ASSERT_TRUE(s.wait_for("move ", ANSWER_MS));
    s.wait_for_end_of_line(500);
    const std::string out = s.output().substr(s.output().find("move "));
    EXPECT_TRUE(out.rfind("move e2e4", 0) == 0 || out.rfind("move d2d4", 0) == 0) << out;
    s.send("quit");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  Session s(Session::PIPES, "--book /no/such/book.bin");
  s.send("xboard");
  s.send("protover 2");
  // Under CECP the fault goes out as tellusererror, where UCI uses an info string, and the engine
  // carries on until it is told to quit.
  ASSERT_TRUE(s.wait_for("tellusererror book file /no/such/book.bin cannot be opened\n"));
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace zq
