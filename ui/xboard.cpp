// Placeholder protocol loop until the protocol lands.
#include "ui/xboard.h"

#include <cstdlib>

#include "core/init.h"

namespace zq {

void xboard_loop() {
  free_tables();
  std::exit(1);
}

}  // namespace zq
