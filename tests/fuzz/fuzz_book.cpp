// Book files of any content: the reader must refuse or accept them without
// a fault, and every move it hands out must be a legal root move. The input
// is read twice: as it is, and with every entry's key set to that of the
// position on the board, so that its moves are decoded however they look.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "moves/attacks.h"
#include "moves/legality.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/ordering.h"
#include "knowledge/opening_book.h"
#include "knowledge/polyglot_key.h"
#include "search/start_up.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

std::string book_path() { return "/tmp/zq_fuzz_book_" + std::to_string(getpid()) + ".bin"; }

void write_file(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// The book's move for the board, checked to be a legal root move.
void check_book_move() {
  using namespace zq;
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  const int m = move_start[1];
  mark_illegal_root_moves(m);
  const int slot = book_slot(m);
  if (slot >= m || (slot >= 0 && move_list[slot].score == SCORE_PICKED)) {
    std::fprintf(stderr, "book move in slot %d of %d is not legal\n", slot, m);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq_fuzz::init_once();
  const std::string path = book_path();
  zq::parse_fen("r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1");
  write_file(path, data, size);
  if (!zq::open_book(path.c_str())) check_book_move();
  std::string keyed(reinterpret_cast<const char*>(data), size - size % 16);
  const uint64_t key = zq::polyglot_key();
  for (size_t at = 0; at < keyed.size(); at += 16)
    for (int i = 0; i < 8; i++) keyed[at + i] = static_cast<char>(key >> (56 - 8 * i));
  write_file(path, reinterpret_cast<const uint8_t*>(keyed.data()), keyed.size());
  if (!zq::open_book(path.c_str())) check_book_move();
  zq::open_book("");
  std::remove(path.c_str());
  zq_fuzz::check_invariants();
  return 0;
}
