// The bench node total is the search's signature: it moves only when the
// engine's behaviour changes, and then tests/data/bench_signature.txt moves
// with it (and the commit says "Bench: N").
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

TEST(BenchSignature, NodeTotalMatchesTheRecordedOne) {
  std::ifstream file(std::string(ZQ_TEST_DATA) + "/bench_signature.txt");
  unsigned long long expected = 0;
  ASSERT_TRUE(file >> expected);
  FILE* pipe = popen(ZQ_BINARY " bench 2>&1", "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  ASSERT_EQ(pclose(pipe), 0) << out;
  // The last line reads "N nodes N nps".
  size_t end = out.find_last_not_of('\n');
  size_t start = out.rfind('\n', end);
  std::string last = out.substr(start == std::string::npos ? 0 : start + 1);
  unsigned long long nodes = 0, nps = 0;
  ASSERT_EQ(std::sscanf(last.c_str(), "%llu nodes %llu nps", &nodes, &nps), 2) << last;
  EXPECT_EQ(nodes, expected) << "bench moved: update tests/data/bench_signature.txt and say Bench: " << nodes;
}

}  // namespace
