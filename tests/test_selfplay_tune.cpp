// The data generator and the tuner through the command line: a few short
// games give well-formed labelled positions, and the tuner fits them and
// writes a weights file the engine reads back.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/session.h"

namespace {

using zq_test::run_engine_tool;


std::vector<std::string> lines_of_file(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Whole games: with the deep tests, in Release only.
TEST(SelfplayDeep, GamesGiveLabelledQuietPositionsThatTheTunerFits) {
  const std::string base = "/tmp/zq_selfplay_" + std::to_string(getpid());
  int status = -1;
  const std::string said = run_engine_tool("selfplay " + base + " --games 10 --jobs 2 --nodes 2000 --seed 7", &status);
  ASSERT_EQ(status, 0) << said;
  const std::vector<std::string> train = lines_of_file(base + ".train");
  const std::vector<std::string> valid = lines_of_file(base + ".valid");
  ASSERT_GT(train.size(), 50u) << said;
  ASSERT_GT(valid.size(), 0u) << said;  // game 9 of the ten
  for (const std::string& line : train) {
    // Four FEN fields, the castled flags, the result.
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    ASSERT_EQ(w.size(), 6u) << line;
    EXPECT_TRUE(w[1] == "w" || w[1] == "b") << line;
    EXPECT_TRUE(w[4] == "00" || w[4] == "01" || w[4] == "10" || w[4] == "11") << line;
    EXPECT_TRUE(w[5] == "1" || w[5] == "0" || w[5] == "0.5") << line;
  }
  // The same seed and workers play the same games: a node budget does not
  // depend on the clock.
  const std::string again = base + "_again";
  run_engine_tool("selfplay " + again + " --games 10 --jobs 2 --nodes 2000 --seed 7", &status);
  EXPECT_EQ(lines_of_file(again + ".train"), train);

  const std::string weights = base + ".weights";
  const std::string tuned = run_engine_tool("tune " + base + " --threads 2 --passes 1 --step 4 --out " + weights, &status);
  ASSERT_EQ(status, 0) << tuned;
  EXPECT_NE(tuned.find("validation error"), std::string::npos) << tuned;
  const std::string read_back = run_engine_tool("--weights " + weights + " weights", &status);
  EXPECT_EQ(status, 0) << read_back;
  for (const std::string& f : {base + ".train", base + ".valid", again + ".train", again + ".valid", weights})
    std::remove(f.c_str());
}

}  // namespace
