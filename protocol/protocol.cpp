#include "protocol/protocol.h"

#include "search/think.h"
#include "console/console_report.h"
#include "protocol/uci_lines.h"
#include "protocol/xboard_report.h"

namespace zq {

Protocol protocol = Protocol::CONSOLE;

void set_protocol(Protocol p) {
  // [protocol]: each interface's own hooks, kept by that interface.
  static const ThinkHooks* const hooks_of[] = {&console_hooks, &cecp_hooks, &uci_hooks};
  protocol = p;
  think_hooks = *hooks_of[static_cast<int>(p)];
}

}  // namespace zq
