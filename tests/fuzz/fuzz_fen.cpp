// FEN text of any shape given to the set-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fen.h"
#include "search/start_up.h"
#include "tests/fuzz/fuzz_common.h"
#include "moves/perft.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq_fuzz::init_once();
  std::string text(reinterpret_cast<const char*>(data), size);
  zq::parse_fen(text.c_str());
  zq_fuzz::check_invariants();
  // Every position the set-up accepts must also survive move generation and
  // every move from it (each make and unmake is checked in this build).
  zq::perft(1);
  zq_fuzz::check_invariants();
  return 0;
}
