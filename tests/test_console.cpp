// The console through a pseudo-terminal, as a person uses it.
#include <gtest/gtest.h>

#include "tests/session.h"

namespace {

using zq_test::Session;

TEST(Console, BannerBoardPromptAndQuit) {
  Session s(Session::TERMINAL);
  ASSERT_TRUE(s.wait_for("Su jugada: "));
  EXPECT_NE(s.output().find("Zanquira II version 2023, febrero 2023"), std::string::npos);
  EXPECT_NE(s.output().find(" BLANCAS JUEGAN "), std::string::npos);
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
}

}  // namespace
