// The bench node total is the search's signature: it moves only when the
// engine's behaviour changes, and then the style's file in tests/data moves
// with it (and the commit says "Bench: N", the strong style's total).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Signature {
  const char* arguments;  // of the bench command
  const char* file;       // in tests/data: the recorded total
};

const Signature signatures[] = {
    {" bench", "bench_signature.txt"},
    {" --style strong bench", "bench_signature_strong.txt"},
};

TEST(BenchSignature, NodeTotalMatchesTheRecordedOne) {
  for (const Signature& s : signatures) {
    SCOPED_TRACE(s.arguments);
    std::ifstream file(std::string(ZQ_TEST_DATA) + "/" + s.file);
    unsigned long long expected = 0;
    ASSERT_TRUE(file >> expected);
    FILE* pipe = popen((std::string(ZQ_BINARY) + s.arguments + " 2>&1").c_str(), "r");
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
    EXPECT_EQ(nodes, expected) << "bench moved: update tests/data/" << s.file << " and say Bench: " << nodes;
  }
}

}  // namespace
