// Helpers of the UCI tests: the engine over pipes, past the handshake.
#pragma once

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/session.h"

namespace zq_test {

inline long long uci_clock_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A session past the handshake.
struct Uci {
  Session s{Session::PIPES};
  Uci() {
    s.send("uci");
    EXPECT_TRUE(s.wait_for("uciok"));
    s.mark();
  }
  void set(const std::string& name, const std::string& value) { s.send("setoption name " + name + " value " + value); }
  // Output of a "go" line up to and with its bestmove line.
  std::string search(const std::string& go, int timeout_ms = 60000) {
    s.mark();
    s.send(go);
    EXPECT_TRUE(s.wait_for("bestmove", timeout_ms)) << go;
    s.wait_for_end_of_line(1000);
    return s.since_mark();
  }
  // Sends a line and waits for the next bestmove; returns its line.
  std::string bestmove_after(const std::string& line, int timeout_ms = 20000) {
    const std::string out = search(line, timeout_ms);
    const size_t at = out.find("bestmove");
    return out.substr(at, out.find('\n', at) - at);
  }
  // Times needle stands in the output since the mark.
  int count(const std::string& needle) {
    const std::string out = s.since_mark();
    int n = 0;
    for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) n++;
    return n;
  }
};

}  // namespace zq_test
