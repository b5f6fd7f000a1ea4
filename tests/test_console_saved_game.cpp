// Games the console saves with GUARDA and loads with CARGA, through a
// pseudo-terminal: a Chess960 game reloaded in a fresh console, a file in a
// deep folder, the tags of a loaded game and of the console's own games, and
// the counters of a set-up FEN.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "tests/session.h"

namespace {

using zq_test::Session;

const char* const PROMPT = "Su jugada: ";

std::string file_text(const std::string& name) {
  std::ifstream in(name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of the PGN text before its first blank line: the tags.
std::string tags_of(const std::string& pgn) { return pgn.substr(0, pgn.find("\n\n") + 1); }

class SavedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = "/tmp/zq_saved_game_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    file = dir + "/partida.pgn";
    start();
  }
  void TearDown() override {
    s.reset();
    ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
  }
  // A fresh console: nothing of the last one's game is left.
  void start() {
    s = std::make_unique<Session>(Session::TERMINAL);
    ASSERT_TRUE(s->wait_for(PROMPT)) << s->output();
  }
  std::string reply(const std::string& line, const char* until = PROMPT) {
    s->mark();
    s->send(line);
    EXPECT_TRUE(s->wait_for(until)) << line << ": " << s->since_mark();
    return s->since_mark();
  }
  std::string fen() {
    const std::string r = reply("fen");
    return r.substr(0, r.size() - std::string(PROMPT).size());
  }
  // The FEN without its counters (a loaded game counts the fifty moves as
  // every set-up does).
  std::string position() {
    const std::string f = fen();
    return f.substr(0, f.rfind(' ', f.rfind(' ') - 1));
  }
  std::unique_ptr<Session> s;
  std::string dir, file;
};

// Chess960 start 96 (BBQNRNKR): White castles, the game is saved, and a
// fresh console loads it as the Chess960 game it is, where Black castles.
TEST_F(SavedGame, Chess960GameReloadsInAFreshConsole) {
  reply("NUEVA960 96");
  reply("DOS");
  for (const char* m : {"Cg3", "Cg6", "O-O"}) ASSERT_EQ(reply(m), PROMPT) << m;
  EXPECT_EQ(position(), "bbqnr1kr/pppppppp/6n1/8/8/6N1/PPPPPPPP/BBQNRRK1 b kq -");
  reply("GUARDA " + file);
  const std::string text = file_text(file);
  EXPECT_NE(text.find("[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"bbqnrnkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRNKR w KQkq - 0 1\"]\n"
                      "[Variant \"Chess960\"]\n\n1. Ng3 Ng6 2. O-O *\n"),
            std::string::npos) << text;

  start();
  const std::string loaded = reply("CARGA " + file);
  EXPECT_NE(loaded.find(" NEGRAS JUEGAN"), std::string::npos) << loaded;
  EXPECT_EQ(position(), "bbqnr1kr/pppppppp/6n1/8/8/6N1/PPPPPPPP/BBQNRRK1 b kq -");
  reply("DOS");
  EXPECT_EQ(reply("O-O"), PROMPT);
  EXPECT_EQ(position(), "bbqnrrk1/pppppppp/6n1/8/8/6N1/PPPPPPPP/BBQNRRK1 w - -");
  // A normal game loaded next castles as normal chess again.
  {
    std::ofstream out(dir + "/normal.pgn");
    out << "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 *\n";
  }
  reply("CARGA " + dir + "/normal.pgn");
  EXPECT_EQ(reply("O-O"), PROMPT);
  EXPECT_EQ(fen(), "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4\n");
}

// A path of over a hundred characters, a folder with blanks among them, is
// read whole by both commands.
TEST_F(SavedGame, LongPathReadWhole) {
  std::string deep = dir;
  for (const char* d : {"/carpeta con espacios", "/una_carpeta_de_nombre_bastante_largo_para_la_prueba",
                        "/y_otra_mas_dentro_de_ella_para_pasar_de_cien"}) {
    deep += d;
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep;
  }
  const std::string name = deep + "/partida guardada.pgn";
  ASSERT_GT(name.size(), 150u);
  reply("DOS");
  reply("e4");
  EXPECT_EQ(reply("GUARDA " + name), "\nPartida guardada en " + name + "\n" + PROMPT);
  EXPECT_NE(file_text(name).find("\n1. e4 *\n"), std::string::npos);
  start();
  const std::string loaded = reply("CARGA " + name);
  EXPECT_NE(loaded.find(" NEGRAS JUEGAN"), std::string::npos) << loaded;
  EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n");
}

// A loaded game keeps its tags through GUARDA, its result while its moves
// stay as they were; the console's own game names the engine and the player.
TEST_F(SavedGame, TagsKeptAndPlayersNamed) {
  const std::string tags =
      "[Event \"Campeonato de Castilla\"]\n[Site \"Valladolid ESP\"]\n[Date \"1987.04.12\"]\n[Round \"3.1\"]\n"
      "[White \"Perez, Ana\"]\n[Black \"Gomez, Luis\"]\n[Result \"1-0\"]\n[ECO \"C60\"]\n[WhiteElo \"2310\"]\n";
  {
    std::ofstream out(file);
    out << tags << "\n1. e4 e5 2. Nf3 Nc6 3. Bb5 {Black resigned} 1-0\n";
  }
  reply("CARGA " + file);
  const std::string copy = dir + "/copia.pgn";
  reply("GUARDA " + copy);
  EXPECT_EQ(file_text(copy), tags + "\n1. e4 e5 2. Nf3 Nc6 3. Bb5 1-0\n\n");
  // Played on, the game is no longer the one that ended 1-0.
  reply("DOS");
  reply("a6");
  reply("GUARDA " + copy);
  EXPECT_EQ(tags_of(file_text(copy)), tags.substr(0, tags.find("[Result")) + "[Result \"*\"]\n[ECO \"C60\"]\n[WhiteElo \"2310\"]\n");

  // The console's own game: the player has White, the engine answers.
  const char* user = std::getenv("USER");
  const std::string login = user ? user : "";
  setenv("USER", "ana", 1);
  start();
  reply("N", " Nivel: ");
  reply("13", " Ply: ");
  reply("1");
  reply("e4");
  reply("GUARDA " + file);
  const std::string own = tags_of(file_text(file));
  EXPECT_NE(own.find("[Event \"Zanquira II\"]\n[Site \"?\"]\n"), std::string::npos) << own;
  EXPECT_NE(own.find("[Round \"-\"]\n[White \"ana\"]\n[Black \"Zanquira II\"]\n[Result \"*\"]\n"), std::string::npos) << own;
  // Without a login name the player is "Jugador"; GO gives the engine White.
  unsetenv("USER");
  start();
  reply("N", " Nivel: ");
  reply("13", " Ply: ");
  reply("1");
  reply("GO");
  reply("DOS");
  reply("a6");
  reply("GUARDA " + file);
  EXPECT_NE(file_text(file).find("[White \"Zanquira II\"]\n[Black \"Jugador\"]\n"), std::string::npos)
      << file_text(file);
  if (user) setenv("USER", login.c_str(), 1);
}

// The counters of a set-up FEN are the FEN tag's, through GUARDA and
// through CARGA and GUARDA again.
TEST_F(SavedGame, FenCountersKept) {
  reply("FEN 6k1/5ppp/8/8/8/8/8/R5K1 w - - 7 50");
  reply("DOS");
  EXPECT_EQ(reply("Ta8"), PROMPT);
  reply("GUARDA " + file);
  const std::string saved = file_text(file);
  EXPECT_NE(saved.find("[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w - - 7 50\"]\n\n50. Ra8# 1-0\n"), std::string::npos) << saved;
  start();
  reply("CARGA " + file);
  const std::string copy = dir + "/copia.pgn";
  reply("GUARDA " + copy);
  EXPECT_EQ(file_text(copy), saved);
}

}  // namespace
