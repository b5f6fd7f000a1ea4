// The pawn-structure table: allocation and clearing.
#include "eval/pawn_table.h"

#include <cstdlib>
#include <cstring>

namespace zq {

// Manages the calling thread's pawn table; build_piece_lists raises the dirty flag when filling a
// slot, and clearing skips the memset until then.
__thread PawnEntry* pawn_table = nullptr;
__thread bool pawn_table_dirty = false;

bool allocate_pawn_table() {
  pawn_table = static_cast<PawnEntry*>(std::calloc(PAWN_TABLE_ENTRIES, sizeof(PawnEntry)));
  pawn_table_dirty = false;
  return pawn_table != nullptr;
}

void clear_pawn_table() {
  if (pawn_table && pawn_table_dirty)
    std::memset(static_cast<void*>(pawn_table), 0, PAWN_TABLE_ENTRIES * sizeof(PawnEntry));
  pawn_table_dirty = false;
}

void free_pawn_table() {
  std::free(pawn_table);
  // Null sends build_piece_lists to its local entry.
  pawn_table = nullptr;
}

}  // namespace zq
