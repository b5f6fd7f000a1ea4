// The console's notation through a pseudo-terminal: SAN moves in the Spanish
// and the English letters, the refusals that say why, and the game shown as
// FEN, listed, saved and loaded again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/session.h"

namespace {

using zq_test::Session;

const char* const PROMPT = "Su jugada: ";

class ConsoleNotation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.wait_for(PROMPT)) << s.output();
    file = "/tmp/zq_console_notation_" + std::to_string(getpid()) + ".pgn";
  }
  void TearDown() override { std::remove(file.c_str()); }
  std::string reply(const std::string& line) {
    s.mark();
    s.send(line);
    EXPECT_TRUE(s.wait_for(PROMPT)) << line << ": " << s.since_mark();
    return s.since_mark();
  }
  // The FEN the console prints, without the prompt.
  std::string fen() {
    const std::string r = reply("fen");
    return r.substr(0, r.size() - std::string(PROMPT).size());
  }
  Session s{Session::TERMINAL};
  std::string file;
};

// A Ruy Lopez in both letter sets, listed in Spanish, saved as PGN, and
// loaded into a new game: the same position.
TEST_F(ConsoleNotation, SanMovesListSaveAndLoad) {
  reply("DOS");
  for (const char* m : {"e4", "e5", "Cf3", "Nc6", "Ab5", "a6", "Bxc6", "dxc6", "O-O", "f6", "d4", "exd4", "Cxd4",
                        "c5", "Cb3", "Dxd1", "Txd1"})
    ASSERT_EQ(reply(m), PROMPT) << m;
  const std::string after = "r1b1kbnr/1pp3pp/p4p2/2p5/4P3/1N6/PPP2PPP/RNBR2K1 b kq - 0 9\n";
  EXPECT_EQ(fen(), after);
  EXPECT_EQ(reply("jugadas"),
            std::string("1. e4 e5 2. Cf3 Cc6 3. Ab5 a6 4. Axc6 dxc6 5. O-O f6 6. d4 exd4 7. Cxd4 c5\n"
                        "8. Cb3 Dxd1 9. Txd1\n") + PROMPT);
  EXPECT_EQ(reply("guarda " + file), "\nPartida guardada en " + file + "\n" + PROMPT);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Result \"*\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. O-O f6 6. d4 exd4 7. Nxd4 c5"),
            std::string::npos) << text;
  reply("NEW");
  EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n");
  const std::string loaded = reply("CARGA " + file + " 1");
  EXPECT_NE(loaded.find(" NEGRAS JUEGAN"), std::string::npos) << loaded;
  EXPECT_EQ(fen(), after);
  reply("DOS");
  EXPECT_EQ(reply("Re7"), PROMPT);  // the king, in Spanish
  EXPECT_EQ(fen(), "r1b2bnr/1pp1k1pp/p4p2/2p5/4P3/1N6/PPP2PPP/RNBR2K1 w - - 1 10\n");
}

// An ambiguous and an illegal move are refused with the reason; the
// position stays.
TEST_F(ConsoleNotation, RefusalsSayWhy) {
  EXPECT_EQ(reply("Dd4"), std::string("\nJugada ilegal: ninguna dama puede ir a d4\n") + PROMPT);
  const std::string set_up = reply("FEN 4k3/8/8/8/8/5N2/r7/1N2K3 w - - 0 1");
  EXPECT_NE(set_up.find(" BLANCAS JUEGAN"), std::string::npos) << set_up;
  reply("DOS");
  EXPECT_EQ(reply("Cd2"), std::string("\nJugada ambigua: el caballo de b1 y el caballo de f3 pueden ir a d2\n") + PROMPT);
  EXPECT_EQ(reply("Ch8"), std::string("\nJugada ilegal: ningun caballo puede ir a h8\n") + PROMPT);
  EXPECT_EQ(reply("O-O"), std::string("\nJugada ilegal: no se puede enrocar\n") + PROMPT);
  EXPECT_EQ(reply("Kd2"), std::string("\nJugada ilegal: Rey blanco en d2 en jaque\n") + PROMPT);
  EXPECT_EQ(reply("e2"), std::string("\nJugada ilegal: ningun peon puede ir a e2\n") + PROMPT);
  EXPECT_EQ(reply("FEN 4k3/8/8/8/8/8/8/8 w - -"), std::string("\nPosicion ilegal: sigue la partida\n") + PROMPT);
  EXPECT_EQ(fen(), "4k3/8/8/8/8/5N2/r7/1N2K3 w - - 2 1\n");
  reply("FEN 4k3/8/8/8/8/8/4K3/R6R w - - 0 1");
  EXPECT_EQ(reply("Td1"), std::string("\nJugada ambigua: la torre de a1 y la torre de h1 pueden ir a d1\n") + PROMPT);
  reply("FEN 4k3/8/8/8/8/5N2/r7/1N2K3 w - - 0 1");
  EXPECT_EQ(reply("Nbd2"), PROMPT);
  EXPECT_EQ(reply("Re8"), std::string("\nJugada ilegal: ningun rey puede ir a e8\n") + PROMPT);
}

// Files that cannot be read and PGN errors are told with the line, and the
// game in memory is kept.
TEST_F(ConsoleNotation, LoadErrorsKeepTheGame) {
  reply("DOS");
  reply("d4");
  const std::string before = fen();
  EXPECT_EQ(reply("carga /nonexistent/x.pgn"), std::string("\nNo se puede leer /nonexistent/x.pgn\n") + PROMPT);
  {
    std::ofstream out(file);
    out << "[Event \"a\"]\n\n1. e4 e5 2. Ke3 *\n\n[Event \"b\"]\n\n1. d4 {open\n";
  }
  EXPECT_EQ(reply("carga " + file), "\n" + file + ", linea 3: jugada ilegal Ke3: ninguna pieza puede hacerla\n" + PROMPT);
  EXPECT_EQ(reply("carga " + file + " 2"), "\n" + file + ", linea 7: comentario sin cerrar\n" + PROMPT);
  EXPECT_EQ(reply("carga " + file + " 3"), "\nNo hay partida 3 en " + file + "\n" + PROMPT);
  EXPECT_EQ(fen(), before);
}

// A game from a set-up position is saved with SetUp and FEN, and a game
// that is over with its result.
TEST_F(ConsoleNotation, SavedSetUpGameCarriesItsFenAndResult) {
  reply("FEN 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  reply("DOS");
  EXPECT_EQ(reply("Ta8"), PROMPT);
  EXPECT_EQ(reply("jugadas"), std::string("1. Ta8#\n") + PROMPT);
  reply("guarda " + file);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Result \"1-0\"]\n[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\"]\n\n1. Ra8# 1-0\n"),
            std::string::npos) << text;
}

}  // namespace
