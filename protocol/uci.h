// The UCI protocol loop, for the GUIs that speak UCI rather than CECP.
#pragma once

namespace zq {

// Speaks UCI on standard input and output until "quit" (returns 0) or the
// end of input (returns 1). The line that switched to it ("uci") is
// answered first.
int uci_loop();
// The input poll of a UCI search: answers "isready", takes "stop",
// "ponderhit" and "quit", keeps other lines for after the search. Returns 1
// when the search must stop.
int uci_poll(bool before_deadline);

}  // namespace zq
