// Test fixture: one engine initialisation for the whole test binary, the
// start position before every test.
#pragma once

#include <gtest/gtest.h>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "search/start_up.h"

namespace zq {

class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool initialised = false;
    if (!initialised) {
      init_engine();
      initialised = true;
    }
  }
  void SetUp() override {
    free_tables();
    init_engine();
  }
};

// A FEN position set up as parse_fen sets it up, but also when the side not
// to move is in check: the interfaces refuse such a position, the tests of
// the attack tests, the generator and the evaluation use some.
inline int set_up_unchecked(const char* fen) {
  const int accepted = read_fen(fen);
  if (accepted) clear_hash_tables();
  return accepted;
}

}  // namespace zq
