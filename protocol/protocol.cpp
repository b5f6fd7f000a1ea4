#include "protocol/protocol.h"

#include "search/think.h"
#include "protocol/input_poll.h"
#include "protocol/search_report.h"
#include "protocol/thinking.h"
#include "protocol/uci.h"
#include "protocol/uci_lines.h"

namespace zq {

Protocol protocol = Protocol::CONSOLE;

namespace {

const ThinkHooks console_hooks = {console_poll, print_thinking, nullptr, console_progress, console_final_report,
                                  false,        nullptr};
const ThinkHooks cecp_hooks = {cecp_poll, print_thinking, nullptr, nullptr, cecp_final_report, false, nullptr};
// A UCI interface wants a line for every iteration, the short ones too.
const ThinkHooks uci_hooks = {uci_poll,          uci_best_line, uci_iteration_finished, nullptr, uci_final_report,
                              true,              uci_numbered_line};

}  // namespace

void set_protocol(Protocol p) {
  protocol = p;
  think_hooks = p == Protocol::UCI ? uci_hooks : p == Protocol::CECP ? cecp_hooks : console_hooks;
}

}  // namespace zq
