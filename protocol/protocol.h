// Which interface speaks: the Spanish console, CECP (XBoard) or UCI. The
// loop that takes over sets it, and with it the search hooks of its kind.
#pragma once

namespace zq {

enum class Protocol { CONSOLE, CECP, UCI };

extern Protocol protocol;  // the interface that speaks; CONSOLE until a protocol loop takes over

// Makes p the interface that speaks and installs its search hooks.
void set_protocol(Protocol p);

}  // namespace zq
