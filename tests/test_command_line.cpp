// The command line as a user meets it: --help, --version and a word the
// engine does not know, run on the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Runs the built program through the shell, as a user would type it, and checks what comes back.
// Each case hands its words to run(), which has read_all() start the program once for standard
// output and the exit status and once more for standard error. The expectations then compare the
// two streams separately, so text that goes to the wrong one fails the test. In these cases a
// refused command line exits with 2 and leaves standard output empty, while an accepted one exits
// with 0.
struct Output {
  std::string out;  // standard output
  std::string err;  // standard error
  int status;
};

// Reads the command's piped output to its end and only then closes the pipe. Bytes are appended by
// count, so output longer than the buffer arrives whole. A null status means the caller has no use
// for the exit code.
std::string read_all(const std::string& command, int* status) {
  std::string text;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // Closing the pipe also waits for the command to end, which is what yields its status. Closing
  // before the loop had read everything could cut off a program that is still writing.
  int st = pclose(p);
  // pclose gives a wait status, not the exit code, so the code has to be extracted. An abnormal
  // end becomes -1, which equals neither 0 nor 2 and so fails the status checks.
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return text;
}

// The words go to the shell unquoted and are split at spaces: "perft 2" arrives as two arguments.
// The program runs twice, so a command given here must answer the same way each time.
Output run(const std::string& args) {
  Output r;
  // With empty input, a command line that ends up reading commands meets end of file at once
  // instead of waiting for the test's own input.
  const std::string cmd = std::string(ZQ_BINARY) + " " + args + " </dev/null";
  r.out = read_all(cmd + " 2>/dev/null", &r.status);
  // The order of the redirections matters: standard error is first pointed at the pipe, then
  // standard output is discarded. The other way round, both would go to /dev/null.
  r.err = read_all(cmd + " 2>&1 >/dev/null", nullptr);
  return r;
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
  Output r = run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // rfind with position 0 can match only at the very start, so this is a prefix test.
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
  // The help text itself is the reference, so the usage can change without touching this test, as
  // long as both streams carry the same text.
  const std::string help = run("--help").out;
  // A known word does not excuse what follows it: "--help extra" is refused, and so is an unknown
  // word after a valid "--hash 16".
  for (const char* args : {"--frobnicate", "-h", "perf", "--help extra", "--version 2", "--hash 16 --frobnicate"}) {
    Output r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, help) << args;
  }
}

// A word a tool does not know, or a tool without its file, gives the
// tool's usage.
TEST(CommandLine, UnknownWordsOfAToolPrintItsUsage) {
  const struct {
    const char* args;
    const char* usage;
  } cases[] = {
      {"annotate", "usage: zanquira annotate IN.pgn"},
      {"annotate in.pgn --frobnicate", "usage: zanquira annotate IN.pgn"},
      {"annotate in.pgn other.pgn", "usage: zanquira annotate IN.pgn"},
      {"selfplay", "usage: zanquira selfplay OUT"},
      {"selfplay out --frobnicate 1", "usage: zanquira selfplay OUT"},
      {"tune", "usage: zanquira tune DATA"},
      {"tune data --frobnicate 1", "usage: zanquira tune DATA"},
      {"bench 4 extra", "usage: zanquira bench [DEPTH]"},
  };
  for (const auto& c : cases) {
    Output r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    // Only the opening of the usage is fixed; the options listed after it may change.
    EXPECT_EQ(r.err.rfind(c.usage, 0), 0u) << c.args << ": " << r.err;
  }
}

// A bad value is named with what it must be, in one line on standard error
// (no protocol line on standard output), then the hint to the usage.
TEST(CommandLine, BadValuesAreNamedWithTheirRange) {
  const std::string hint = "Try \"zanquira --help\" for the usage.\n";
  const std::string threads = "a whole number of threads from 1 to 256 is needed\n";
  const std::string hash = "a whole number of megabytes from 1 to 4096 is needed\n";
  const std::string elo = "a whole number from 1320 to 2400 is needed\n";
  const std::string fen = "the FEN of a position the engine can hold is needed\n";
  // The expected line repeats the offending words, then says what is needed. Numbers are tried
  // just outside their range, such as 0 and 257 for 1 to 256. In "--threads 2 --hash 0" only the
  // bad option is named. A FEN that reaches the program as several arguments is reported joined by
  // single spaces.
  const struct {
    const char* args;
    std::string line;
  } cases[] = {
      {"--threads", "zanquira: --threads: " + threads},
      {"--threads 0", "zanquira: --threads 0: " + threads},
      {"--threads 257", "zanquira: --threads 257: " + threads},
      {"--threads x", "zanquira: --threads x: " + threads},
      {"--threads 2x", "zanquira: --threads 2x: " + threads},
      {"--threads -1", "zanquira: --threads -1: " + threads},
      {"--hash", "zanquira: --hash: " + hash},
      {"--hash 0", "zanquira: --hash 0: " + hash},
      {"--hash 4097", "zanquira: --hash 4097: " + hash},
      {"--hash 1e3", "zanquira: --hash 1e3: " + hash},
      {"--threads 2 --hash 0", "zanquira: --hash 0: " + hash},
      {"--elo", "zanquira: --elo: " + elo},
      {"--elo 1319", "zanquira: --elo 1319: " + elo},
      {"--elo 2401", "zanquira: --elo 2401: " + elo},
      {"--elo 15x0", "zanquira: --elo 15x0: " + elo},
      {"--elo -1800", "zanquira: --elo -1800: " + elo},
      {"--style bogus", "zanquira: --style bogus: classic or strong is needed\n"},
      {"--book", "zanquira: --book: a book file is needed\n"},
      {"perft", "zanquira: perft: a depth from 1 to 20 is needed\n"},
      {"perft 21", "zanquira: perft 21: a depth from 1 to 20 is needed\n"},
      {"perft 5 badfen", "zanquira: badfen: " + fen},
      {"perft 2 8/8/8/8/8/8/8/8 w - -", "zanquira: 8/8/8/8/8/8/8/8 w - -: " + fen},
      {"eval badfen", "zanquira: badfen: " + fen},
      {"bench 0", "zanquira: bench 0: a depth from 1 to 60 is needed\n"},
      // The tools' own options, read by the same parser.
      {"annotate in.pgn --depth 61", "zanquira: --depth 61: a depth from 1 to 60 is needed\n"},
      {"annotate in.pgn --movetime 0",
       "zanquira: --movetime 0: a whole number of milliseconds from 1 to 33554431 is needed\n"},
      {"annotate in.pgn --threads 257", "zanquira: --threads 257: " + threads},
      {"annotate in.pgn --hash 0", "zanquira: --hash 0: " + hash},
      {"annotate in.pgn --style bogus", "zanquira: --style bogus: classic or strong is needed\n"},
      {"annotate in.pgn --out", "zanquira: --out: a file is needed\n"},
      {"selfplay out --jobs 65", "zanquira: --jobs 65: a whole number of processes from 1 to 64 is needed\n"},
      {"selfplay out --games", "zanquira: --games: a whole number of games from 1 to 100000000 is needed\n"},
      {"tune data --passes 101", "zanquira: --passes 101: a whole number of passes from 1 to 100 is needed\n"},
      {"tune data --step x", "zanquira: --step x: a whole number from 1 to 256 is needed\n"},
  };
  for (const auto& c : cases) {
    Output r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    // The whole of standard error is compared, so a second message or a missing hint fails too.
    EXPECT_EQ(r.err, c.line + hint) << c.args;
  }
}

// A good strength goes on to the tool that follows.
TEST(CommandLine, EloTakesAStrengthFrom1320To2400) {
  Output r = run("--elo 1800 perft 2");
  EXPECT_EQ(r.status, 0);
  // From the start position White has 20 moves and Black 20 replies to each: 20 x 20 = 400.
  EXPECT_NE(r.out.find("Nodes: 400"), std::string::npos) << r.out;
}

// The strength decides the style: the upper levels play the strong one,
// the lower ones the classic, over what --style chose.
TEST(CommandLine, EloChoosesTheStyleOfItsLevel) {
  // The cases 2000 and 1999 pin the border between the styles. --style stands before --elo in some
  // cases and after it in others, because the strength must win in either order.
  const struct {
    const char* args;
    const char* style;
  } cases[] = {
      {"weights", "classic"},
      {"--style strong weights", "strong"},
      {"--elo 2400 weights", "strong"},
      {"--elo 2300 weights", "strong"},
      {"--elo 2200 weights", "strong"},
      {"--elo 2000 --style classic weights", "strong"},
      {"--elo 1999 --style strong weights", "classic"},
      {"--style strong --elo 1320 weights", "classic"},
  };
  for (const auto& c : cases) {
    Output r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    // Only the first line names the style, so the weights below it are left out of the comparison.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::string("# Zanquira II evaluation weights, style ") + c.style)
        << c.args;
  }
}

TEST(CommandLine, ThreadsAndHashComeBeforeTheRest) {
  Output r = run("--threads 3 --hash 16 bench 4");
  EXPECT_EQ(r.status, 0) << r.err;
  // Searching from the end finds the last node count, and the speed must follow it, so an earlier
  // line cannot satisfy the check.
  const size_t last = r.out.rfind(" nodes ");
  ASSERT_NE(last, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" nps\n", last), std::string::npos) << r.out;
}

}  // namespace
