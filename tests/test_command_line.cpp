// The command line as a user meets it: --help, --version and a word the
// engine does not know, run on the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Output {
  std::string out;  // standard output
  std::string err;  // standard error
  int status;
};

std::string read_all(const std::string& command, int* status) {
  std::string text;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int st = pclose(p);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return text;
}

Output run(const std::string& args) {
  Output r;
  const std::string cmd = std::string(ZQ_BINARY) + " " + args + " </dev/null";
  r.out = read_all(cmd + " 2>/dev/null", &r.status);
  r.err = read_all(cmd + " 2>&1 >/dev/null", nullptr);
  return r;
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
  Output r = run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("usage: zanquira", 0), 0u) << r.out;
  for (const char* word :
       {"perft DEPTH [FEN]", "eval [FEN]", "bench [DEPTH]", "--help", "--version", "--threads N", "--hash MB"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(CommandLine, VersionPrintsNameAndVersion) {
  Output r = run("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Zanquira II 2023\n");
  EXPECT_EQ(r.err, "");
}

TEST(CommandLine, UnknownWordsPrintTheUsageOnStandardError) {
  const std::string help = run("--help").out;
  for (const char* args : {"--frobnicate", "-h", "perf", "--help extra", "--version 2", "--threads", "--threads 0",
                           "--threads 257", "--threads x", "--threads 2x", "--threads -1", "--hash", "--hash 0",
                           "--hash 4097", "--hash 1e3", "--threads 2 --hash 0", "--hash 16 --frobnicate"}) {
    Output r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, help) << args;
  }
}

// A strength that is no whole number from 1400 to 2200 is refused like any
// bad argument; a good one goes on to the tool that follows.
TEST(CommandLine, EloTakesAStrengthFrom1400To2200) {
  const std::string help = run("--help").out;
  for (const char* args : {"--elo", "--elo 1399", "--elo 2201", "--elo 15x0", "--elo -1800"}) {
    Output r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.err, help) << args;
  }
  Output r = run("--elo 1800 perft 2");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Nodes: 400"), std::string::npos) << r.out;
}

TEST(CommandLine, ThreadsAndHashComeBeforeTheRest) {
  Output r = run("--threads 3 --hash 16 bench 4");
  EXPECT_EQ(r.status, 0) << r.err;
  const size_t last = r.out.rfind(" nodes ");
  ASSERT_NE(last, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" nps\n", last), std::string::npos) << r.out;
}

}  // namespace
