// A sequence of console lines, every search bounded by a tiny depth.
#include <cstddef>
#include <cstdint>

#include "search/start_up.h"
#include "tests/fuzz/fuzz_common.h"
#include "tests/fuzz/fuzz_lines.h"
#include "console/console.h"
#include "protocol/protocol.h"

// Runs the fuzz input line by line through the console on freshly set-up tables, with the
// invariants checked after each command, until one returns something other than CONSOLE_CONTINUE.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq_fuzz::init_once();
  zq_fuzz::quiet_engine();
  zq::free_tables();
  zq::init_engine();
  zq::set_protocol(zq::Protocol::CONSOLE);
  zq_fuzz::lines = {data, size, 0};
  char line[80];
  while (zq_fuzz::next_line(line, sizeof line)) {
    // The command gets next_line too; whatever it reads moves the shared position on.
    zq::ConsoleResult r = zq::console_command(line, zq_fuzz::next_line);
    zq_fuzz::check_invariants();
    if (r != zq::CONSOLE_CONTINUE) break;
  }
  zq::set_protocol(zq::Protocol::CONSOLE);
  return 0;
}
