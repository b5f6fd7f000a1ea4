// Move text given to the parser on positions from real games.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "moves/make_move.h"
#include "search/start_up.h"
#include "tests/fuzz/fuzz_common.h"
#include "notation/move_text.h"

namespace {
// Tries fuzz words as moves from one of these positions, checks the invariants after each word,
// and finally unmakes as many moves as were accepted.
const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "4k3/1P6/8/8/8/8/6p1/4K3 b - - 0 1",
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq_fuzz::init_once();
  if (size < 1) return 0;
  // The first byte picks the position: 8 gives 8 % 6 = 2, the third one.
  zq::parse_fen(positions[data[0] % (sizeof positions / sizeof positions[0])]);
  // The rest is a series of blank-separated move words, each tried in turn.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t pos = 0;
  int made = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(" \n", pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    // Steps over the separator, so two blanks in a row yield an empty word, which is tried too.
    pos = end + 1;
    char buf[300];
    std::snprintf(buf, sizeof buf, "%s", word.c_str());
    // Accepted moves stay on the board, so the next word is parsed in the position they lead to.
    if (zq::parse_move(buf)) made++;
    zq_fuzz::check_invariants();
  }
  while (made-- > 0) zq::unmake_move();
  zq::ply = 0;
  zq_fuzz::check_invariants();
  return 0;
}
