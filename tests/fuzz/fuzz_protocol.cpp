// A sequence of protocol lines, every search bounded by a tiny depth.
#include <cstddef>
#include <cstdint>

#include "core/game_settings.h"
#include "core/position.h"
#include "search/start_up.h"
#include "tests/fuzz/fuzz_common.h"
#include "tests/fuzz/fuzz_lines.h"
#include "protocol/protocol.h"
#include "protocol/time_control.h"
#include "protocol/xboard.h"

// Runs the fuzz input line by line through the xboard command handler, checking the invariants
// after each, until one returns something other than XBOARD_CONTINUE.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq_fuzz::init_once();
  zq_fuzz::quiet_engine();
  zq::free_tables();
  zq::init_engine();
  zq::set_protocol(zq::Protocol::CECP);
  // One process runs many inputs, so settings left by the last are reset.
  zq::force_mode = 0;
  zq::reset_time_control();
  zq_fuzz::lines = {data, size, 0};
  // next_line drops what exceeds 255 characters.
  char line[256];
  while (zq_fuzz::next_line(line, sizeof line)) {
    zq::XboardResult r = zq::xboard_command(line);
    zq_fuzz::check_invariants();
    if (r != zq::XBOARD_CONTINUE) break;
  }
  return 0;
}
