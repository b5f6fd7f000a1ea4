// "TEST": thirteen tactical and ending positions, each searched once under a
// fixed budget after its label.
#include "console/test_positions.h"

#include <cstdio>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "search/start_up.h"
#include "search/think.h"
#include "console/board_display.h"
#include "console/console.h"
#include "protocol/refusals.h"

namespace zq {

namespace {

// Milliseconds for each search, not for the whole run: thirteen full budgets come to 455 s, over
// seven minutes.
constexpr int TEST_TIME_MS = 35000;
// Must equal the number of rows in the table: a row too many does not compile, while a row too few
// leaves null pointers that the loop of the full build would hand to puts.
constexpr int TEST_POSITIONS = 13;
#ifdef ZQ_FUZZING
// The fuzz build keeps each input short: two test positions.
constexpr int TEST_POSITIONS_RUN = 2;
#else
constexpr int TEST_POSITIONS_RUN = TEST_POSITIONS;
#endif

// The label is for the reader, who compares the move it names with the one found; no code here
// does. The fen has four fields, so read_fen gives the counters their defaults, 0 and 1.
struct TestPosition {
  const char* label;
  const char* fen;
};

const TestPosition test_positions[TEST_POSITIONS] = {
    {"\n\n Pelvar mov Cd5-f6+ ", "2b1r1k1/r4ppp/p7/2pNP3/4Q3/q6P/2P2PP1/3RR1K1 w - -"},
    {"\n\n Pelvar mov  Af4xh6 ", "rq2rbk1/6p1/p2p2Pp/1p1Rn3/4PB2/6Q1/PPP1B3/2K3R1 w - -"},
    {"\n\n TEST MODULAR 12, (Olmarte)   mov = Ab4!  ev > 1.0 ",
     "2r2r1k/1bb1q1pp/1np5/pp2n2P/5N1N/P7/1P3PP1/K1Q1BBRR w - - "},
    {"\n\n ULTRAFRONTERA 1 (Tresvilo) mov = Ab1-a2, para llevar el Rey a a6 ",
     "k7/B7/1P6/1P2np2/1P1p1p2/1Pp2p1p/2P4p/1BK4B w - - "},
    {"\n\n ULTRAFRONTERA 2 (Tresvilo)  mov = Rg8-f8, ev optima Mate ",
     "6k1/4p1p1/1p2P1P1/1P2p3/1p2P3/1P2p1p1/4P1P1/5BK1 b - - "},
    {"\n\n ULTRAFRONTERA 3 (Tresvilo)  mov = Dh2-h3 ", "4k3/8/p7/Pp3p1p/1Pp1pPpP/2PpP1P1/3P1KNQ/R3BNRB w - -  "},
    {"\n\n ULTRAFRONTERA 3 (Tresvilo)  Un mov de Rey, ev optima 0.0 ",
     "8/4kb1r/2p3p1/rpPp1pPp/pP1PpP1P/P3P3/2K5/8 w - - "},
    {"\n\n TEST MODULAR 6,(Olmarte) Mate en 11     mov Af1-b5!    ", "k7/Pp1p4/1K2p3/5p1p/6pP/8/8/5B2 w - - "},
    {"\n\n Fuente ??, mate-10 ,  mov = De2-h5+!! ", "2qbr1n1/3b1kp1/2pBpn1p/1p2PP2/p2P4/1BP5/P3Q1PP/4RRK1 w - -"},
    {"\n\n TEST MODULAR 8, (Olmarte) mov = Tf6-f8!!, ev mate en 7 ", "8/7r/5Rp1/6p1/5pPk/5P1p/5P1K/8 w - -"},
    {"\n\n TEST MODULAR 4, (Olmarte)    mov = De3-h6+!!, ev mate ",
     "r1b2r2/3pNpkp/3pn1p1/2pN3P/2PnP3/q3QP2/4BKP1/1R5R w - -"},
    {"\n\n COMPOSICION PROPIA, mov = Th2xh7, ev optima mate  ", "3r1bk1/6pp/3p1pP1/3pp3/8/1K1Pp3/PPP4R/5bR1 w - - "},
    {"\n\n Pelvar II-25-2,     mov = De1-h4+  ev > 2.0  ",
     "rnbq4/p1r2p1k/1p1p1Pp1/1BpPn3/P7/2P5/6PP/R1B1QRK1 w - - "},
};

}  // namespace

// Overwrites the shared game settings and does not put the earlier ones back, so a caller that
// needs its own budget sets it again afterwards.
void run_test_positions() {
  test_mode = 1;
  time_limit_ms = TEST_TIME_MS;
  max_depth = 64;
  for (int i = 0; i < TEST_POSITIONS_RUN; i++) {
    const TestPosition& t = test_positions[i];
    std::puts(t.label);
    if (!parse_fen(t.fen)) say_illegal_position();
    print_board();
    // Emptied before each search, so that entries stored for one position cannot influence the
    // next and the order of the rows does not matter.
    clear_hash_tables();
    console_think();
  }
}

}  // namespace zq
