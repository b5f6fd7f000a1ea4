// The think driver through its output: book, announcements, game-over
// messages, stopping rules, and the printed forms of moves and thinking.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>

#include "core/game_settings.h"
#include "moves/ordering.h"
#include "search/memory.h"
#include "search/search.h"
#include "search/start_up.h"
#include "tests/engine_fixture.h"
#include "tests/test_search_util.h"
#include "search/clock.h"
#include "console/console.h"
#include "console/console_report.h"
#include "protocol/input.h"
#include "protocol/protocol.h"
#include "protocol/thinking.h"
#include "protocol/xboard_report.h"
#include "protocol/xboard.h"

namespace zq {
namespace {

using namespace search_test;

// Standard input replaced by an empty pipe that stays open: the console
// poll finds no key, the protocol poll no line, and no search is stopped by
// whatever the test runner's input is.
class Think : public EngineTest {
 protected:
  // The copy of descriptor 0 is taken before dup2 replaces it, since TearDown has no other way
  // back to the runner's input. The input state is reset after the swap, and the mode flags are
  // set by hand because they are globals that outlive a test.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(pipe(input_pipe_), 0);
    saved_stdin_ = dup(0);
    dup2(input_pipe_[0], 0);
    input_reset();
    set_protocol(Protocol::CONSOLE);
    analyze_mode = 0;
    pondering = 0;
    ponder_enabled = 0;
    bench_mode = 0;
  }
  // Undoes SetUp in reverse: descriptor 0 gets the saved input back first, and only then are the
  // copy and both pipe ends closed. The input state is reset once more because descriptor 0 has
  // changed under it.
  void TearDown() override {
    dup2(saved_stdin_, 0);
    close(saved_stdin_);
    close(input_pipe_[0]);
    close(input_pipe_[1]);
    input_reset();
    set_protocol(Protocol::CONSOLE);
    pondering = 0;
    ponder_enabled = 0;
  }
  // The loop's turn on the current position (think, then the move played
  // as the running interface plays it); its output.
  std::string run() {
    // The interface is chosen when the lambda runs, so a test that wants CECP must call
    // set_protocol before run().
    return capture_stdout([] { protocol == Protocol::CECP ? xboard_think() : console_think(); });
  }
  // The move the last think played, as "e2e4".
  std::string last_move() {
    // Needs at least one move in the record, as game_ply 0 would index before the array; the tests
    // with a book move therefore assert game_ply first. A promotion piece is not part of the text.
    const UndoRec& r = undo_stack[game_ply - 1];
    std::string s = square_name(r.from);
    s += square_name(r.to);
    return s;
  }
  // If pipe() fails, the ASSERT leaves SetUp early and TearDown still runs; with -1 its dup2 and
  // close calls fail without touching descriptor 0.
  int input_pipe_[2] = {-1, -1};
  int saved_stdin_ = -1;
};

// ---------------------------------------------------------------------------
// Book.

TEST_F(Think, BookWhitePlaysD4WithoutSearching) {
  const std::string out = run();
  ASSERT_EQ(game_ply, 1);
  EXPECT_EQ(last_move(), "d2d4");
  EXPECT_EQ(nodes, 0u);
  EXPECT_TRUE(contains(out, "\n\n  Mi jugada: Pd2-d4"));
  // The statistics are printed for a book move too, with every counter at zero because nothing was
  // searched.
  EXPECT_TRUE(contains(out, "  Razoring           0    Nul_estatic         0\n"));
  EXPECT_TRUE(contains(out, "  Hash_prob          0    Hash_exito          0    0%\n"));
  EXPECT_TRUE(contains(out, "\n  Crono = 0 seg, Pos/Seg = 0\n"));
}

// White's first move as two squares, and Black's expected answer joined as last_move() gives it.
struct BookCase {
  const char* from;
  const char* to;
  const char* reply;
};

TEST_F(Think, BookBlackReplies) {
  const BookCase cases[] = {{"d2", "d4", "g8f6"}, {"f2", "f4", "d7d5"}, {"g1", "f3", "d7d5"},
                            {"e2", "e4", "e7e5"}, {"f2", "f3", "e7e5"}, {"c2", "c4", "e7e5"}};
  // The case before left two plies on the board, so the engine is set up afresh each time. After
  // play() and run() the record must hold exactly White's move and the reply.
  for (const BookCase& c : cases) {
    free_tables();
    init_engine();
    play(c.from, c.to);
    run();
    ASSERT_EQ(game_ply, 2);
    EXPECT_EQ(last_move(), c.reply) << "after " << c.from << c.to;
    EXPECT_EQ(nodes, 0u);
  }
}

TEST_F(Think, NoBookAfterASetUp) {
  // This is the ordinary starting position, so only the fact that it was set up can keep the book
  // out; nodes above zero show that a search ran. The second argument is the depth limit.
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3);
  run();
  EXPECT_GT(nodes, 0u);
}

TEST_F(Think, ProtocolBookMoveLine) {
  set_protocol(Protocol::CECP);
  const std::string out = run();
  // Comparing the whole output also shows that a book move brings no thinking line.
  EXPECT_EQ(out, "move d2d4  \n");
}

// ---------------------------------------------------------------------------
// Announcements and game over.

TEST_F(Think, MateInOneWhite) {
  set_position("6k1/5ppp/8/8/8/8/8/R5K1 w - -", 10);
  const std::string out = run();
  EXPECT_TRUE(contains(out, "Mi jugada: Ta1-a8  blancas ganan JAQUE MATE   \n")) << out;
  // The depth limit is 10, so stopping by iteration 2 comes from the mate and not from the limit.
  EXPECT_LE(current_iteration, 2) << "a mate of the first root move ends the search";
}

TEST_F(Think, MateInOneBlack) {
  set_position("r5k1/8/8/8/8/8/5PPP/6K1 b - -", 10);
  const std::string out = run();
  EXPECT_TRUE(contains(out, "Mi jugada: Ta8-a1  negras ganan JAQUE MATE   \n")) << out;
}

TEST_F(Think, MateInTwoAnnounced) {
  // Philidor's smothered mate: Qg8+ Rxg8 Nf7#.
  set_position("r6k/6pp/7N/8/8/1Q6/8/6K1 w - -", 8);
  const std::string out = run();
  // The number counts the moves still to come after the one printed: of a mate in two, Qg8+ is
  // played now and one remains. The mate in three below prints 2 for the same reason.
  EXPECT_TRUE(contains(out, "Mi jugada: Db3-g8  MATE en 1  \n")) << out;
}

TEST_F(Think, MateInThreeAnnounced) {
  // Nh6+ (double check) Kh8 Qg8+ Rxg8 Nf7#.
  set_position("r5k1/5Npp/8/8/8/1Q6/8/6K1 w - -", 8);
  const std::string out = run();
  EXPECT_TRUE(contains(out, "Mi jugada: Cf7-h6  MATE en 2  \n")) << out;
}

TEST_F(Think, MateInTwoForBlack) {
  // Qg1+ Rxg1 Nf2#, the smothered mate with colours reversed.
  set_position("6k1/8/1q6/8/8/7n/6PP/R6K b - -", 8);
  const std::string out = run();
  EXPECT_TRUE(contains(out, "Mi jugada: Db6-g1  MATE en 1  \n")) << out;
}

TEST_F(Think, StalemateMessages) {
  set_position("k7/8/1Q6/8/8/8/8/7K b - -");
  std::string out = run();
  EXPECT_EQ(out, "\n TABLAS AHOGADO!!...\n");
  EXPECT_EQ(game_ply, 0);
  // No move was played, so the same stalemate can be judged again under the other protocol.
  set_protocol(Protocol::CECP);
  out = run();
  EXPECT_EQ(out, "1/2-1/2 {Stalemate}\n");
}

TEST_F(Think, MateMessages) {
  set_position("k7/1Q6/1K6/8/8/8/8/8 b - -");
  std::string out = run();
  EXPECT_EQ(out, "\n MATE!!...\n");
  EXPECT_EQ(game_ply, 0);
  set_protocol(Protocol::CECP);
  out = run();
  EXPECT_EQ(out, "1-0 {White mates}\n");
}

// ---------------------------------------------------------------------------
// Stopping rules and limits.

TEST_F(Think, SingleReplySearchedFourIterations) {
  // The rooks on b8 and h2 take every square from the king, which leaves a3-a4 as the only legal
  // move.
  set_position("1r5k/8/8/8/8/P7/7r/K7 w - -");
  run();
  EXPECT_EQ(last_move(), "a3a4");
  EXPECT_EQ(current_iteration, 5);
}

// A position whose first generated move is illegal (White is in check).
const char* const FIRST_MOVE_ILLEGAL = "4r2k/8/8/8/8/8/8/R3K3 w - -";

// Plays slot 0 and asks afterwards whether it was legal, since the generator also lists moves that
// leave the king in check. The move is taken back before returning, so the position is unchanged
// for the search.
int first_generated_is_illegal() {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  make_move(0);
  const int legal = move_was_legal();
  unmake_move();
  return !legal;
}

TEST_F(Think, DepthLimitBelowOneSearchesOnePly) {
  set_position(FIRST_MOVE_ILLEGAL, 0);
  ASSERT_TRUE(first_generated_is_illegal());
  run();
  EXPECT_GT(nodes, 0u);
  ASSERT_EQ(game_ply, 1);
  // Slot 0 is known to be illegal here, so a driver that fell back on the first generated move
  // would leave the king attacked by the rook on e8.
  EXPECT_FALSE(is_attacked(white_king_sq, BLACK)) << "the move played is legal";
}

TEST_F(Think, NoTimeStillPlaysALegalMove) {
  set_position(FIRST_MOVE_ILLEGAL);
  ASSERT_TRUE(first_generated_is_illegal());
  time_limit_ms = 0;
  run();
  ASSERT_EQ(game_ply, 1);
  EXPECT_FALSE(is_attacked(white_king_sq, BLACK));
}

TEST_F(Think, FullRecordIsRefused) {
  set_position("4k3/8/8/8/8/8/8/3QK3 w - -", 2);
  // Only the counter is raised; no moves stand behind it, which is why it goes back to 0 at the
  // end of the test.
  game_ply = GAME_RECORD_LIMIT;
  const std::string out = run();
  EXPECT_EQ(game_ply, GAME_RECORD_LIMIT) << "no move played";
  EXPECT_TRUE(contains(out, "Partida demasiado larga")) << out;
  game_ply = 0;
}

TEST_F(Think, ThinkingLinesFromIterationSix) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 5);
  // With a limit of 5 no line with a node rate may appear; with 7, iterations 6 and 7 each print
  // one and iteration 5 still prints none.
  std::string out = run();
  EXPECT_FALSE(contains(out, " n/s  ")) << out;
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 7);
  out = run();
  EXPECT_TRUE(contains(out, "\r 6)   0:")) << out;
  EXPECT_TRUE(contains(out, "\r 7)   0:")) << out;
  EXPECT_FALSE(contains(out, "\r 5)   0:"));
  EXPECT_TRUE(contains(out, " Ply ( 1)  Analizando..(1) "));
}

TEST_F(Think, ProtocolSearchPlaysAndPonders) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 6);
  set_protocol(Protocol::CECP);
  ponder_enabled = 1;
  moves_to_go = 20;
  const std::string out = run();
  // One move line, then a ponder search on the opponent's time that plays
  // nothing.
  EXPECT_EQ(game_ply, 1);
  EXPECT_EQ(pondering, 1);
  const size_t first = out.find("move ");
  ASSERT_NE(first, std::string::npos) << out;
  // A second "move " would mean that the ponder search had played its result.
  EXPECT_EQ(out.find("move ", first + 1), std::string::npos) << out;
  EXPECT_TRUE(out.rfind("6 ", 0) == 0 || contains(out, "\n6 ")) << out;
}

TEST_F(Think, AnalysisPlaysNothing) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 6);
  set_protocol(Protocol::CECP);
  analyze_mode = 1;
  const std::string out = run();
  // TearDown does not clear analyze_mode, so the test does it.
  analyze_mode = 0;
  EXPECT_EQ(game_ply, 0);
  EXPECT_FALSE(contains(out, "move "));
}

// ---------------------------------------------------------------------------
// Printed forms.

class Printing : public Think {
 protected:
  // Fills the principal variation from six-character texts: from-square, to-square, 'x' for a
  // capture or '-', and the piece as a digit. "f6e4x2" becomes f6 to e4, captured 1, piece 2,
  // printed as Nf6xe4. A from-square of 0 ends the line.
  void line(std::initializer_list<const char*> moves) {
    int k = 0;
    for (const char* m : moves) {
      ShortMove& e = pv_table[0][k++];
      e.from = sq(m);
      e.to = sq(m + 2);
      e.captured = m[4] == 'x' ? 1 : 0;
      e.piece = static_cast<unsigned char>(m[5] - '0');
    }
    pv_table[0][k].from = 0;
  }
};

TEST_F(Printing, ProtocolThinkingLine) {
  set_protocol(Protocol::CECP);
  stop_search = 0;
  nodes = 1830211;
  search_start_ms = now_ms() - 4120;
  line({"g1f3-2", "g8f6-2", "e2e4-1", "f6e4x2"});
  const std::string out = capture_stdout([] { think_hooks.best_line(7, 35); });
  // The time is in centiseconds: 4120 ms gives 412. The score is padded to seven columns, so -35
  // below has one space fewer before it, and a pawn move shows a blank in place of the piece
  // letter.
  EXPECT_EQ(out, "7     35 412 1830211    Ng1-f3 Ng8-f6  e2-e4 Nf6xe4 \n");
  const std::string neg = capture_stdout([] { think_hooks.best_line(7, -35); });
  EXPECT_EQ(neg.substr(0, 9), "7    -35 ");
}

TEST_F(Printing, ProtocolThinkingLineShowsTwelveMoves) {
  set_protocol(Protocol::CECP);
  stop_search = 0;
  nodes = 5;
  search_start_ms = now_ms();
  // Fourteen moves go in and the last two must not be printed.
  line({"g1f3-2", "g8f6-2", "f3g1-2", "f6g8-2", "g1f3-2", "g8f6-2", "f3g1-2", "f6g8-2", "g1f3-2", "g8f6-2",
        "f3g1-2", "f6g8-2", "g1f3-2", "g8f6-2"});
  const std::string out = capture_stdout([] { think_hooks.best_line(3, 0); });
  EXPECT_EQ(out, "3      0 0 5    Ng1-f3 Ng8-f6 Nf3-g1 Nf6-g8 Ng1-f3 Ng8-f6 Nf3-g1 Nf6-g8 Ng1-f3 Ng8-f6 Nf3-g1 "
                 "Nf6-g8 \n");
}

TEST_F(Printing, ConsoleThinkingLine) {
  stop_search = 0;
  nodes = 600000;
  search_start_ms = now_ms() - 60500;
  line({"e2e4-1", "d7d5-1", "e4d5x1"});
  std::string out = capture_stdout([] { think_hooks.best_line(12, -35); });
  // Whole seconds count: 60500 ms is 60 s, still shown as 0:60, and 600000 / 60 = 10000 nodes per
  // second. At 61000 ms the minute turns over to 1: 1 and the rate is 600000 / 61 = 9836. Scores
  // are printed in pawns, -35 as -0.35.
  EXPECT_EQ(out, std::string(52, ' ') + "\r12)   0:60  -0.35   10000 n/s  e2-e4 d7-d5 e4xd5 \n");
  search_start_ms = now_ms() - 61000;
  out = capture_stdout([] { think_hooks.best_line(3, 150); });
  EXPECT_EQ(out, std::string(52, ' ') + "\r 3)   1: 1   1.50    9836 n/s  e2-e4 d7-d5 e4xd5 \n");
}

TEST_F(Printing, ConsoleRateInTheFirstSecondIsTheNodeCount) {
  stop_search = 0;
  nodes = 4321;
  search_start_ms = now_ms();
  pv_table[0][0].from = 0;
  const std::string out = capture_stdout([] { think_hooks.best_line(1, 0); });
  // With zero whole seconds elapsed there is nothing to divide by, so the node count itself stands
  // as the rate.
  EXPECT_EQ(out, std::string(52, ' ') + "\r 1)   0: 0   0.00    4321 n/s  \n");
}

TEST_F(Printing, EmptyVariationAndStoppedSearch) {
  set_protocol(Protocol::CECP);
  stop_search = 0;
  nodes = 9;
  search_start_ms = now_ms();
  pv_table[0][0].from = 0;
  // The time in centiseconds since the search's start: 0 unless the machine
  // is loaded.
  const std::string line = capture_stdout([] { think_hooks.best_line(2, 1); });
  EXPECT_TRUE(std::regex_match(line, std::regex("2      1 [0-9]+ 9    \n"))) << line;
  stop_search = 1;
  // Once stop_search is set, the line shrinks to a bare newline under both protocols.
  EXPECT_EQ(capture_stdout([] { think_hooks.best_line(2, 1); }), "\n");
  set_protocol(Protocol::CONSOLE);
  EXPECT_EQ(capture_stdout([] { think_hooks.best_line(2, 1); }), "\n");
  stop_search = 0;
}

TEST_F(Printing, Moves) {
  set_position("6k1/4P3/8/8/8/8/8/4K2R w K -");
  const int queen = find_move("e7", "e8", QUEEN);
  const int knight = find_move("e7", "e8", KNIGHT);
  const int castle = find_move("e1", "g1");
  // A negative slot means the move was not found, and it must not reach the printing functions.
  ASSERT_GE(queen, 0);
  ASSERT_GE(knight, 0);
  ASSERT_GE(castle, 0);
  // The console adds the promotion piece as a Spanish capital (C knight, D queen) and writes
  // castling as the king's two-square move, while CECP gets a small English letter after the
  // coordinates.
  EXPECT_EQ(capture_stdout([&] { console_move_text(knight); }), "Pe7-e8C");
  EXPECT_EQ(capture_stdout([&] { console_move_text(castle); }), "Re1-g1");
  EXPECT_EQ(capture_stdout([&] { cecp_move_line(queen); }), "move e7e8q  \n");
  EXPECT_EQ(capture_stdout([&] { cecp_move_line(knight); }), "move e7e8n  \n");
  set_position("r3k3/1P6/8/8/8/8/8/4K3 w - -");
  const int capture = find_move("b7", "a8", QUEEN);
  ASSERT_GE(capture, 0);
  EXPECT_EQ(capture_stdout([&] { console_move_text(capture); }), "Pb7xa8D");
}

}  // namespace
}  // namespace zq
