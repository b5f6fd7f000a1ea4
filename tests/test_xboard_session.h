// Helpers of the protocol tests: the engine driven over pipes as a GUI does.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/session.h"

namespace zq_test {

inline constexpr const char* MIDDLEGAME = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

inline long long clock_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The engine after the handshake, with the mark behind the feature lines.
inline std::unique_ptr<Session> protocol_session() {
  auto s = std::make_unique<Session>(Session::PIPES);
  s->send("xboard");
  s->send("protover 2");
  EXPECT_TRUE(s->wait_for("done=1\n"));
  s->mark();
  return s;
}

// Sends "ping n" and waits for its answer: everything before it has been read.
inline bool sync(Session& s, int n, int timeout_ms = 10000) {
  s.send("ping " + std::to_string(n));
  return s.wait_for("pong " + std::to_string(n) + "\n", timeout_ms);
}

// Depths of the protocol thinking lines in text: lines of four numbers
// (depth, score, centiseconds, nodes) and the variation.
inline std::vector<int> thinking_depths(const std::string& text) {
  std::vector<int> depths;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    int depth, score, centiseconds, nodes;
    if (!line.empty() && line[0] >= '0' && line[0] <= '9' &&
        std::sscanf(line.c_str(), "%d %d %d %d", &depth, &score, &centiseconds, &nodes) == 4)
      depths.push_back(depth);
    start = end + 1;
  }
  return depths;
}

}  // namespace zq_test
