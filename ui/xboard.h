// The XBoard (CECP version 2) protocol loop.
#pragma once

namespace zq {

// Speaks the protocol on standard input and output for the rest of the run.
[[noreturn]] void xboard_loop();

}  // namespace zq
