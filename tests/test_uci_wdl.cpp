// UCI_ShowWDL: "wdl W D L" right after the score of every "info" line, the
// model's chances per mille, off by default; and the model itself against
// its formula.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "eval/win_chances.h"
#include "tests/test_uci_session.h"

namespace {

using zq_test::Uci;

// The score and the chances of one "info ... score" line.
struct ScoreLine {
  bool mate = false;
  int score = 0;  // centipawns, or the "mate" count
  bool has_wdl = false;
  int w = 0, d = 0, l = 0;
};

// Every "info" line with a score in text, read word by word; the "wdl"
// counts only as the word right after the score.
std::vector<ScoreLine> score_lines(const std::string& text) {
  std::vector<ScoreLine> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("info ", 0) != 0 || line.find(" score ") == std::string::npos) continue;
    std::istringstream words(line.substr(line.find(" score ") + 7));
    ScoreLine s;
    std::string kind, next;
    words >> kind >> s.score >> next;
    s.mate = kind == "mate";
    if (next == "wdl") {
      s.has_wdl = true;
      words >> s.w >> s.d >> s.l;
    }
    lines.push_back(s);
  }
  return lines;
}

// Searches fen (or "startpos") to depth with UCI_ShowWDL as given, after
// the options in settings; the score lines.
std::vector<ScoreLine> search(const std::string& position, int depth, bool show,
                              const std::vector<std::string>& settings = {}) {
  Uci u;
  u.set("OwnBook", "false");
  if (show) u.set("UCI_ShowWDL", "true");
  for (const std::string& s : settings) u.s.send("setoption name " + s);
  u.s.send(position == "startpos" ? "position startpos" : "position fen " + position);
  const std::vector<ScoreLine> lines = score_lines(u.search("go depth " + std::to_string(depth)));
  EXPECT_FALSE(lines.empty()) << position;
  return lines;
}

// The model against its formula, worked out apart from the engine
// (scripts/fit_wdl.py's coefficients): per mille at a few scores and
// materials, the material clamped to 17..78 and the score to +-2000 (each
// row: score, material, W, D, L; its comment the unrounded W and L).
TEST(UciWdl, ModelMatchesItsFormula) {
  const struct {
    int score, material, w, d, l;
  } cases[] = {
      {0, 78, 428, 144, 428},  // 427.65 427.65
      {35, 78, 467, 143, 390},  // 466.62 389.55
      {-125, 58, 274, 182, 544},  // 273.68 544.04
      {100, 58, 515, 188, 297},  // 515.34 297.18
      {250, 40, 687, 186, 127},  // 686.87 127.33
      {-400, 30, 35, 167, 798},  // 34.84 798.03
      {150, 17, 241, 707, 52},  // 240.50 51.52
      {0, 3, 116, 768, 116},  // 115.94 115.94
      {620, 24, 911, 83, 6},  // 910.75 6.04
      {3000, 60, 1000, 0, 0},  // 999.83 0.07
  };
  for (const auto& c : cases) {
    const zq::WinChances got = zq::win_chances(c.score, c.material);
    EXPECT_EQ(got.win, c.w) << c.score << " at " << c.material;
    EXPECT_EQ(got.draw, c.d) << c.score << " at " << c.material;
    EXPECT_EQ(got.loss, c.l) << c.score << " at " << c.material;
  }
  // Black's view is White's turned round.
  const zq::WinChances up = zq::win_chances(180, 44), down = zq::win_chances(-180, 44);
  EXPECT_EQ(up.win, down.loss);
  EXPECT_EQ(up.draw, down.draw);
}

TEST(UciWdl, OffByDefault) {
  Uci u;
  EXPECT_NE(u.s.output().find("option name UCI_ShowWDL type check default false\n"), std::string::npos);
  u.set("OwnBook", "false");
  u.s.send("position startpos");
  const std::string out = u.search("go depth 5");
  EXPECT_FALSE(score_lines(out).empty());
  EXPECT_EQ(out.find("wdl"), std::string::npos) << out;
  // Set and cleared again: off.
  u.set("UCI_ShowWDL", "true");
  u.set("UCI_ShowWDL", "false");
  u.s.send("position startpos");
  EXPECT_EQ(u.search("go depth 5").find("wdl"), std::string::npos);
}

// The start position, a drawn king and pawn ending (the defender holds the
// square in front of the pawn) and a won rook ending: every line's chances
// are the model's for its score and the root's material.
TEST(UciWdl, EveryLineCarriesTheModelsChances) {
  struct Case {
    const char* position;
    int depth;
    int material;
  };
  const Case cases[] = {
      {"startpos", 8, 78},
      {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", 10, 1},
      {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const std::vector<ScoreLine> lines = search(c.position, c.depth, true);
    for (const ScoreLine& s : lines) {
      ASSERT_TRUE(s.has_wdl);
      EXPECT_EQ(s.w + s.d + s.l, 1000);
      EXPECT_GE(s.w, 0);
      EXPECT_GE(s.d, 0);
      EXPECT_GE(s.l, 0);
      if (s.mate) continue;
      const zq::WinChances model = zq::win_chances(s.score, c.material);
      EXPECT_EQ(s.w, model.win) << s.score;
      EXPECT_EQ(s.l, model.loss) << s.score;
    }
    const ScoreLine& last = lines.back();
    if (c.material == 1) {
      // The ending is a draw: an even score, the draw the likeliest.
      EXPECT_EQ(last.score, 0);
      EXPECT_EQ(last.w, last.l);
      EXPECT_GT(last.d, 500);
    } else if (c.material == 5) {
      EXPECT_GE(last.w, 990);
    } else {
      // Nothing decided yet.
      EXPECT_GT(last.d, 100);
      EXPECT_LT(last.w, 600);
      EXPECT_LT(last.l, 600);
    }
  }
}

// A mate to give is a certain win and a mate to suffer a certain loss.
TEST(UciWdl, MateScores) {
  const struct {
    const char* fen;
    int mate;
    int w, l;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1, 1000, 0},
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", -1, 0, 1000},
  };
  for (const auto& c : cases) {
    const std::vector<ScoreLine> lines = search(c.fen, 6, true);
    const ScoreLine& last = lines.back();
    EXPECT_TRUE(last.mate) << c.fen;
    EXPECT_EQ(last.score, c.mate) << c.fen;
    EXPECT_EQ(last.w, c.w) << c.fen;
    EXPECT_EQ(last.d, 0) << c.fen;
    EXPECT_EQ(last.l, c.l) << c.fen;
  }
}

// NormalizeScore: the strong style's centipawns read as 100 score / a(58),
// the same search's; the chances still those of its own score; the classic
// style's scores as they are.
TEST(UciWdl, NormalizeScoreScalesOnlyTheStrongStyle) {
  const std::string knight_up = "rnbqkb1r/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  EXPECT_GT(zq::normalized_centipawns(300), 0);
  for (const char* style : {"strong", "classic"}) {
    SCOPED_TRACE(style);
    const std::string chosen = std::string("Style value ") + style;
    const std::vector<ScoreLine> plain = search(knight_up, 7, true, {chosen});
    const std::vector<ScoreLine> scaled = search(knight_up, 7, true, {chosen, "NormalizeScore value true"});
    ASSERT_EQ(plain.size(), scaled.size());
    for (size_t k = 0; k < plain.size(); k++) {
      ASSERT_FALSE(plain[k].mate);
      const int expected = std::string(style) == "strong" ? zq::normalized_centipawns(plain[k].score) : plain[k].score;
      EXPECT_EQ(scaled[k].score, expected) << k;
      EXPECT_EQ(scaled[k].w, plain[k].w) << k;
      EXPECT_EQ(scaled[k].l, plain[k].l) << k;
    }
    EXPECT_GT(plain.back().score, 150);
  }
  // The anchor: a(58) centipawns read as 100.
  EXPECT_EQ(zq::normalized_centipawns(static_cast<int>(std::lround(zq::win_centre(58)))), 100);
}

}  // namespace
