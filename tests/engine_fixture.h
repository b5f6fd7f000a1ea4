// Test fixture: one engine initialisation for the whole test binary, the
// start position before every test.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace zq
