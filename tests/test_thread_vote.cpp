// The threads' vote on the move played, from numbers.
#include <gtest/gtest.h>

#include "core/score.h"
#include "search/threads.h"

namespace zq {
namespace {

constexpr int A = 1, B = 2, C = 3;  // three root moves, by their from-square

struct VoteRow {
  const char* what;
  int count;
  LineVote lines[4];  // depth, score, from, to, promotion; line 0 is the main thread's
  int chosen;
};

const VoteRow vote_rows[] = {
    {"the main thread alone", 1, {{10, 30, A, 40, 0}}, 0},
    {"a deeper line of the same move", 2, {{10, 30, A, 40, 0}, {12, 25, A, 40, 0}}, 1},
    // A: (50 - 40 + 20) x 10 = 300 against B: 20 x 11 = 220.
    {"one deeper line does not outvote a better score", 2, {{10, 50, A, 40, 0}, {11, 40, B, 40, 0}}, 0},
    // B: 2 x 25 x 11 = 550 against A: 30 x 10 = 300; the first deepest B line.
    {"two lines for another move do", 3, {{10, 50, A, 40, 0}, {11, 45, B, 40, 0}, {11, 45, B, 40, 0}}, 1},
    {"a line three iterations short does not vote", 2, {{12, 10, A, 40, 0}, {9, 300, B, 40, 0}}, 0},
    {"one iteration short still does", 2, {{12, 10, A, 40, 0}, {11, 300, B, 40, 0}}, 1},
    {"a proven mate wins outright", 2, {{12, 300, A, 40, 0}, {9, MATE_SCORE - 5, B, 40, 0}}, 1},
    {"the quicker of two mates",
     3,
     {{12, MATE_SCORE - 9, A, 40, 0}, {10, MATE_SCORE - 5, B, 40, 0}, {13, MATE_SCORE - 7, C, 40, 0}},
     1},
    {"a line that is mated counts for little", 2, {{11, -MATE_SCORE + 8, A, 40, 0}, {10, -100, B, 40, 0}}, 1},
    {"promotions to two men are two moves",
     3,
     {{10, 0, A, 40, 5}, {10, 10, A, 40, 2}, {10, 10, A, 40, 2}},
     1},
};

TEST(ThreadVote, ChoosesTheLineTheThreadsAgreeOn) {
  for (const VoteRow& r : vote_rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(vote_line(r.lines, r.count), r.chosen);
  }
}

}  // namespace
}  // namespace zq
