// The console through a pseudo-terminal, as a person uses it. Moves are made
// in two-player mode ("DOS") so that the engine's replies and their timing
// stay out of the transcripts, except where a reply is the point.
#include <gtest/gtest.h>

#include <string>

#include "tests/session.h"

namespace {

using zq_test::Session;

const char* const PROMPT = "Su jugada: ";

// The diagram for rank lines given from rank 8 down, with the side line.
std::string diagram(const char* const ranks[8], const char* side_line) {
  const std::string sep = "   +---+---+---+---+---+---+---+---+\n";
  std::string d = "\n" + sep;
  for (int r = 0; r < 8; r++) d += " " + std::to_string(8 - r) + " " + ranks[r] + "\n" + sep;
  return d + "     a   b   c   d   e   f   g   h \n\n" + side_line;
}

const char* const START[8] = {
    "|*T |*C |*A |*D |*R |*A |*C |*T |", "|*P |*P |*P |*P |*P |*P |*P |*P |",
    "|   |   |   |   |   |   |   |   |", "|   |   |   |   |   |   |   |   |",
    "|   |   |   |   |   |   |   |   |", "|   |   |   |   |   |   |   |   |",
    "| P | P | P | P | P | P | P | P |", "| T | C | A | D | R | A | C | T |"};
const char* const AFTER_E4[8] = {
    "|*T |*C |*A |*D |*R |*A |*C |*T |", "|*P |*P |*P |*P |*P |*P |*P |*P |",
    "|   |   |   |   |   |   |   |   |", "|   |   |   |   |   |   |   |   |",
    "|   |   |   |   | P |   |   |   |", "|   |   |   |   |   |   |   |   |",
    "| P | P | P | P |   | P | P | P |", "| T | C | A | D | R | A | C | T |"};
const char* const WHITE_LINE = " BLANCAS JUEGAN \n";
const char* const BLACK_LINE = " NEGRAS JUEGAN  \n";

// A console session at its first prompt.
class Console : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.wait_for(PROMPT)) << s.output(); }
  // Everything the console prints in answer to one line, up to and with the
  // next prompt.
  std::string reply(const std::string& line, const char* until = PROMPT) {
    s.mark();
    s.send(line);
    EXPECT_TRUE(s.wait_for(until)) << line << ": " << s.since_mark();
    return s.since_mark();
  }
  // Sends a line that should end the program; returns its exit status.
  int quit(const std::string& line) {
    s.mark();
    s.send(line);
    const int status = s.wait_exit();
    EXPECT_EQ(s.since_mark(), "") << line;
    return status;
  }
  Session s{Session::TERMINAL};
};

TEST_F(Console, BannerBoardAndPrompt) {
  EXPECT_EQ(s.output(), std::string("\n   Zanquira II version 2023, febrero 2023 ") + diagram(START, WHITE_LINE) +
                            PROMPT);
  EXPECT_EQ(quit("q"), 1);
}

TEST_F(Console, Help) {
  const std::string blank(49, ' ');
  const std::string help = blank + "\n" +
                           " q, quit, exit    = exit program\n"
                           " e2e4, e7e8q      = do a move\n"
                           " new              = new game\n"
                           " d                = print board\n"
                           " auto             = auto-play 30 move\n"
                           " test             = test diverse positions 60 s, \n"
                           " r                = undo a move\n"
                           " c                = change color to play\n"
                           " dos              = force\n"
                           " go               = computer play\n"
                           " n                = level (1=10s, 2=20s.. 13=ply\n" +
                           blank + "\n" +
                           " e4, Cf3, O-O     = jugada en notacion algebraica\n"
                           " fen              = muestra la posicion (FEN)\n"
                           " fen <fen>        = coloca una posicion\n"
                           " guarda <fichero> = guarda la partida (PGN)\n"
                           " carga <fichero> [n] = carga la partida n de un PGN\n"
                           " jugadas          = lista las jugadas\n"
                           " nueva960 [n]     = partida Chess960: posicion n (0 a 959), sin n al azar\n";
  EXPECT_EQ(reply("HELP"), help + PROMPT);
  EXPECT_EQ(reply("ayuda"), help + PROMPT);
}

TEST_F(Console, LevelDialogue) {
  EXPECT_EQ(reply("N", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("5"), std::string("Nivel= 5 segundos\n") + PROMPT);
  EXPECT_EQ(reply("n", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("13", " Ply: "), " Ply: ");
  EXPECT_EQ(reply("8"), PROMPT);  // nothing after the depth
}

// An answer that is no level, or no depth, is asked again.
TEST_F(Console, LevelDialogueAsksAgain) {
  EXPECT_EQ(reply("N", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("abc", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("-5", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("7"), std::string("Nivel= 7 segundos\n") + PROMPT);
  EXPECT_EQ(reply("N", " Nivel: "), " Nivel: ");
  EXPECT_EQ(reply("13", " Ply: "), " Ply: ");
  EXPECT_EQ(reply("x", " Ply: "), " Ply: ");
  EXPECT_EQ(reply("2"), PROMPT);
}

// Depth one without a time limit: the engine answers a move at once and
// shows the board with White to move again.
TEST_F(Console, EngineAnswersAMove) {
  reply("N", " Nivel: ");
  reply("13", " Ply: ");
  reply("1");
  s.mark();
  s.send("e2e4");
  ASSERT_TRUE(s.wait_for(std::string(WHITE_LINE) + PROMPT, 30000)) << s.since_mark();
  const std::string out = s.since_mark();
  EXPECT_EQ(out.find(diagram(AFTER_E4, BLACK_LINE)), 0u) << out;
}

TEST_F(Console, TwoPlayerModeMakesMovesWithoutAReply) {
  EXPECT_EQ(reply("DOS"), std::string(" Jugador-Jugador SI") + PROMPT);
  EXPECT_EQ(reply("e2e4"), PROMPT);
  EXPECT_EQ(reply("D"), diagram(AFTER_E4, BLACK_LINE) + PROMPT);
  EXPECT_EQ(reply("dos"), std::string(" Jugador-Jugador NO") + PROMPT);
}

TEST_F(Console, TakeBackNeedsTwoMoves) {
  reply("DOS");
  EXPECT_EQ(reply("R"), PROMPT);  // nothing to take back
  reply("E2E4");
  EXPECT_EQ(reply("R"), PROMPT);  // one move is not enough
  reply("e7e5");
  EXPECT_EQ(reply("R"), diagram(AFTER_E4, BLACK_LINE) + PROMPT);
  EXPECT_EQ(reply("r"), PROMPT);  // back to one move again
  EXPECT_EQ(reply("D"), diagram(AFTER_E4, BLACK_LINE) + PROMPT);
}

TEST_F(Console, ChangeSideNewGameAndSilentCommands) {
  EXPECT_EQ(reply("C"), PROMPT);
  EXPECT_EQ(reply("D"), diagram(START, BLACK_LINE) + PROMPT);
  EXPECT_EQ(reply("c"), PROMPT);
  EXPECT_EQ(reply("D"), diagram(START, WHITE_LINE) + PROMPT);
  reply("DOS");
  reply("e2e4");
  EXPECT_EQ(reply("NEW"), PROMPT);  // a new game, not shown
  EXPECT_EQ(reply("D"), diagram(START, WHITE_LINE) + PROMPT);
  EXPECT_EQ(reply("PONDER"), PROMPT);
}

TEST_F(Console, IllegalMovesAndUnknownLines) {
  const std::string illegal = std::string("Jugada ilegal o Comando no reconocido\n") + PROMPT;
  for (const char* line : {"e2e5", "e7e5", "hello", "", "quit ", "e2e", "xyz9"}) EXPECT_EQ(reply(line), illegal) << line;
  EXPECT_EQ(reply("D"), diagram(START, WHITE_LINE) + PROMPT);
}

TEST_F(Console, PinnedPieceLeavesTheKingInCheck) {
  reply("DOS");
  for (const char* m : {"d2d3", "e7e6", "c1d2", "f8b4"}) ASSERT_EQ(reply(m), PROMPT) << m;
  EXPECT_EQ(reply("d2e3"), std::string("\nRey blanco en e1 en jaque\n") +
                               "Jugada ilegal o Comando no reconocido\n" + PROMPT);
  EXPECT_EQ(reply("d2c3"), PROMPT);  // along the pin is fine
}

TEST_F(Console, QuitWordsExitWithStatusOne) {
  EXPECT_EQ(quit("Exit"), 1);
}

TEST_F(Console, EndOfInputExitsWithStatusOne) {
  s.mark();
  s.close_input();
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_EQ(s.since_mark(), "");
}

TEST_F(Console, EndOfInputInsideTheLevelDialogue) {
  reply("N", " Nivel: ");
  s.close_input();
  EXPECT_EQ(s.wait_exit(), 1);
}

// A line longer than the console's buffer is cut: what fits is read as the
// line, the rest is dropped and never read as a line of its own.
TEST_F(Console, OverlongLineIsCut) {
  reply("DOS");
  EXPECT_EQ(reply("e2e4" + std::string(300, 'x')), PROMPT);
  EXPECT_EQ(reply("D"), diagram(AFTER_E4, BLACK_LINE) + PROMPT);
  // Were the rest read as a line, "D" would show the board, "Q" would quit.
  for (const std::string& line : {std::string(79, 'x') + "D", std::string(500, 'A') + "D", std::string(79, ' ') + "Q"}) {
    EXPECT_EQ(reply(line), std::string("Jugada ilegal o Comando no reconocido\n") + PROMPT);
    s.drain(200);
    EXPECT_EQ(s.since_mark(), std::string("Jugada ilegal o Comando no reconocido\n") + PROMPT);
  }
  EXPECT_EQ(quit("quit"), 1);
}

}  // namespace
