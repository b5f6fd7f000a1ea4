#include "core/huge_pages.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace zq {

namespace {
constexpr size_t HUGE_PAGE_BYTES = size_t{2} << 20;
}

void* allocate_huge_zeroed(size_t bytes) {
  void* p = nullptr;
  const size_t rounded = (bytes + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
  if (posix_memalign(&p, HUGE_PAGE_BYTES, rounded) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, rounded, MADV_HUGEPAGE);  // advice only: without it the block is as good, with small pages
#endif
  // The first touch after the advice is what brings in the huge pages.
  std::memset(p, 0, rounded);
  return p;
}

}  // namespace zq
