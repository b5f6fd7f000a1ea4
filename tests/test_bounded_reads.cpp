// The files the engine reads, given what no such file is: a folder, a FIFO
// (which has no end and, with no writer, no beginning either), a device, an
// empty file, one of comments only, one larger than its bound. Each is
// refused unread with its reason, in the words of the interface that named
// it, and the engine plays on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/session.h"
#include "tests/test_uci_session.h"

namespace {

using zq_test::Session;
using zq_test::Uci;

// A folder of the test's own with the files of every case, removed at the end.
struct Fixtures {
  std::string dir = "/tmp/zq_bounded_" + std::to_string(getpid());
  std::string fifo = dir + "/fifo";
  std::string empty = dir + "/empty";
  std::string comments = dir + "/comments";
  std::string large = dir + "/large";  // sparse: no disk is spent on it
  std::string good = dir + "/good";
  Fixtures() {
    mkdir(dir.c_str(), 0700);
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(empty).flush();
    std::ofstream(comments) << "# tempo_mg 512\n\n   # nothing else\n";
    std::ofstream(good) << "tempo_mg 512\ntempo_eg 512\n";
    EXPECT_EQ(truncate_to(large, (256LL << 20) + 1), 0);
  }
  ~Fixtures() {
    for (const std::string& f : {fifo, empty, comments, large, good, dir + "/data.train"}) std::remove(f.c_str());
    rmdir(dir.c_str());
  }
  static int truncate_to(const std::string& path, long long bytes) {
    std::ofstream(path).flush();
    return truncate(path.c_str(), bytes);
  }
};

struct Refusal {
  std::string path;
  std::string reason;  // as it follows the file's name
};

std::vector<Refusal> weights_refusals(const Fixtures& f) {
  return {{f.dir, "is a folder"},
          {f.fifo, "is not a regular file"},
          {"/dev/null", "is not a regular file"},
          {f.empty, "is empty"},
          {f.comments, "holds no weight"},
          {f.large, "is larger than 1048576 bytes"}};
}

// A tool stops with status 2 at once (a FIFO would keep the old reader
// waiting for a writer: the session's deadline is the test's guard).
TEST(BoundedReads, WeightsFileOnTheCommandLine) {
  Fixtures f;
  for (const Refusal& r : weights_refusals(f)) {
    Session s(Session::PIPES, "--weights " + r.path + " weights");
    const int status = s.wait_exit(5000);
    EXPECT_EQ(status, 2) << r.path;
    EXPECT_EQ(s.output(), "Weights file " + r.path + " " + r.reason + "\n") << r.path;
  }
}

// Under UCI the refusal is an "info string" and the set in force stays.
TEST(BoundedReads, WeightsFileOptionUnderUci) {
  Fixtures f;
  Uci u;
  u.set("WeightsFile", f.good);
  u.s.send("position startpos moves e2e4 e7e5 g1f3");
  const std::string raised = u.bestmove_after("go depth 1");
  for (const Refusal& r : weights_refusals(f)) {
    u.s.mark();
    u.set("WeightsFile", r.path);
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok", 5000)) << r.path;
    EXPECT_EQ(u.s.since_mark(), "info string Weights file " + r.path + " " + r.reason + "\nreadyok\n");
  }
  EXPECT_EQ(u.bestmove_after("go depth 1"), raised);
}

TEST(BoundedReads, BookFileThatIsNoFile) {
  Fixtures f;
  Uci u;
  for (const Refusal& r : {Refusal{f.dir, "is a folder"}, Refusal{f.fifo, "is not a regular file"},
                           Refusal{"/dev/zero", "is not a regular file"}}) {
    u.s.mark();
    u.set("BookFile", r.path);
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok", 5000)) << r.path;
    EXPECT_EQ(u.s.since_mark(), "info string book file " + r.path + " " + r.reason + "\nreadyok\n");
  }
  u.s.send("position startpos moves e2e4 e7e5");
  EXPECT_EQ(u.search("go depth 2").find("book move"), std::string::npos);
}

// The annotator's PGN and the tuner's data: refused before any search
// (standard error is read on a terminal).
TEST(BoundedReads, ToolInputs) {
  Fixtures f;
  ASSERT_EQ(rename(f.fifo.c_str(), (f.dir + "/data.train").c_str()), 0);
  struct Case {
    std::string args;
    std::string said;
  };
  const Case cases[] = {
      {"annotate " + f.large, "zanquira annotate: " + f.large + " is larger than 268435456 bytes\n"},
      {"tune " + f.dir + "/data", "tune: " + f.dir + "/data.train is not a regular file\n"},
  };
  for (const Case& c : cases) {
    Session s(Session::TERMINAL, c.args);
    EXPECT_EQ(s.wait_exit(5000), 1) << c.args;
    EXPECT_EQ(s.output().substr(0, c.said.size()), c.said) << c.args;
  }
}

}  // namespace
