// PGN text of any shape given to the reader; the games it reads are played,
// written in the export format and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_common.h"
#include "notation/pgn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq_fuzz::init_once();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zq::PgnFile file = zq::read_pgn(text, size % 2 == 0);
  int played = 0;
  for (const zq::PgnGame& g : file.games) {
    if (played++ == 4) break;
    zq::PgnError e;
    zq::play_pgn_game(g, &e);
    zq_fuzz::check_invariants();
    // What the writer writes, the reader reads as the same game.
    const std::string written = zq::write_pgn(g);
    const zq::PgnFile again = zq::read_pgn(written, true);
    if (again.games.size() != 1 || again.games[0].moves.size() != g.moves.size()) {
      std::fprintf(stderr, "a written game does not read back:\n");
      std::fwrite(written.data(), 1, written.size(), stderr);
      std::abort();
    }
  }
  return 0;
}
