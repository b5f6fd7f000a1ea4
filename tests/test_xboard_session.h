// Helpers of the protocol tests: the engine driven over pipes as a GUI does.
#pragma once

#include <chrono>
#include <memory>
#include <regex>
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

// Depths of the protocol thinking lines in text.
inline std::vector<int> thinking_depths(const std::string& text) {
  static const std::regex line(R"((^|\n)(\d+) +-?\d+ \d+ -?\d+ )");
  std::vector<int> depths;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    depths.push_back(std::stoi((*it)[2]));
  return depths;
}

}  // namespace zq_test
