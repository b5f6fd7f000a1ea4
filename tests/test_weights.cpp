// The weights files: what "zanquira weights" prints plays the same bench
// when read back, the strong style's bench is the recorded one, and a bad
// file is refused with its line in each interface's words while the set in
// force stays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/session.h"
#include "tests/test_uci_session.h"

namespace {

using zq_test::Session;
using zq_test::Uci;
using zq_test::run_engine_tool;


// The node total of a bench run with args ("... bench [DEPTH]").
unsigned long long bench_nodes(const std::string& args) {
  const std::string out = run_engine_tool(args);
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  unsigned long long nodes = 0, nps = 0;
  std::sscanf(out.c_str() + (start == std::string::npos ? 0 : start + 1), "%llu nodes %llu nps", &nodes, &nps);
  return nodes;
}

unsigned long long recorded(const char* file) {
  std::ifstream in(std::string(ZQ_TEST_DATA) + "/" + file);
  unsigned long long n = 0;
  in >> n;
  return n;
}

// A file of the test's own, removed at the end.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& text) {
    path = "/tmp/zq_weights_" + std::to_string(getpid()) + "_" + std::to_string(counter()++) + ".txt";
    std::ofstream(path) << text;
  }
  ~TempFile() { std::remove(path.c_str()); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

// The bench at a smaller depth tells the sets apart as well (the full one
// is checked against the recorded totals below and in test_bench_signature).
// Bench runs: with the deep tests, in Release only.
TEST(WeightsDeep, PrintedSetReadBackPlaysTheSameBench) {
  for (const std::string style : {"classic", "strong"}) {
    const std::string printed = run_engine_tool("--style " + style + " weights");
    ASSERT_NE(printed.find("\nmaterial "), std::string::npos) << printed.substr(0, 200);
    TempFile file(printed);
    const unsigned long long expected = bench_nodes("--style " + style + " bench 6");
    EXPECT_EQ(bench_nodes("--style " + style + " --weights " + file.path + " bench 6"), expected) << style;
    // The strong set read over the classic style's is the strong set whole:
    // every row comes back as printed (the searches differ, so the benches do).
    const std::string read_back = run_engine_tool("--weights " + file.path + " weights");
    EXPECT_EQ(read_back.substr(read_back.find('\n')), printed.substr(printed.find('\n'))) << style;
  }
}

TEST(BenchSignature, StrongStyleTotalMatchesTheRecordedOne) {
  EXPECT_EQ(bench_nodes("--style strong bench"), recorded("bench_signature_strong.txt"))
      << "the strong bench moved: update tests/data/bench_signature_strong.txt";
}

// Each fault, with the reason said after the line number.
struct BadFile {
  const char* text;
  int line;
  const char* reason;
};
const BadFile bad_files[] = {
    {"tempo_mg 12\nno_such_weight 3\n", 2, "unknown name no_such_weight"},
    {"# material first\nmaterial 100 320\n", 2, "material takes 5 values, 2 given"},
    {"\n\n\ntempo_mg 1x\n", 4, "not a whole number: 1x"},
    {"tempo_mg 20000\n", 1, "tempo_mg 20000 out of range -10000..10000"},
    {"tempo_mg 5\nshelter_scale 0\n", 2, "shelter_scale 0 out of range 1..1000000"},
};

TEST(Weights, BadFilesAreRefusedWithTheirLineOnTheCommandLine) {
  for (const BadFile& b : bad_files) {
    TempFile file(b.text);
    int status = 0;
    const std::string out = run_engine_tool("--weights " + file.path + " weights", &status);
    EXPECT_EQ(status, 2) << b.text;
    EXPECT_EQ(out, "Weights file " + file.path + " refused, line " + std::to_string(b.line) + ": " + b.reason + "\n");
  }
  int status = 0;
  EXPECT_EQ(run_engine_tool("--weights /no/such/file weights", &status), "Weights file /no/such/file cannot be read\n");
  EXPECT_EQ(status, 2);
}

// The score of a one-ply search of an opening position, past the book.
int depth_one_score(Uci& u) {
  u.s.send("position startpos moves e2e4 e7e5 g1f3");
  const std::string out = u.search("go depth 1");
  const size_t at = out.rfind(" cp ");
  return at == std::string::npos ? -99999 : std::stoi(out.substr(at + 4));
}

TEST(Weights, UciRefusesABadFileAndKeepsTheSetInForce) {
  Uci u;
  const int classic = depth_one_score(u);
  TempFile good("tempo_mg 512\ntempo_eg 512\n");
  u.set("WeightsFile", good.path);
  const int raised = depth_one_score(u);
  EXPECT_GT(std::abs(raised - classic), 300);
  for (const BadFile& b : bad_files) {
    TempFile file(b.text);
    u.s.mark();
    u.set("WeightsFile", file.path);
    const std::string said = "info string Weights file " + file.path + " refused, line " + std::to_string(b.line) +
                             ": " + b.reason + "\n";
    ASSERT_TRUE(u.s.wait_for(said)) << u.s.since_mark();
    EXPECT_EQ(depth_one_score(u), raised) << b.text;
  }
  // Empty: the built-in set again.
  u.set("WeightsFile", "<empty>");
  EXPECT_EQ(depth_one_score(u), classic);
}

TEST(Weights, CecpTellsTheUserOfTheCommandLinesBadFile) {
  TempFile file(bad_files[0].text);
  Session s(Session::PIPES, "--weights " + file.path);
  s.send("xboard");
  s.send("protover 2");
  ASSERT_TRUE(s.wait_for("tellusererror Weights file " + file.path + " refused, line 2: unknown name no_such_weight\n"));
  s.send("quit");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
