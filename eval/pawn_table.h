// The pawn-structure table: what the pawns alone decide, one slot per pawn
// structure, addressed by a hash of the two pawn sets and checked against
// both sets in full, so a hit is exact. A zeroed slot holds the exact
// values of the structure without pawns.
#pragma once

#include <cstdint>

namespace zq {

struct PawnEntry {
  uint64_t white;              // white pawns: bit i for board_squares[i]
  uint64_t black;              // black pawns, the same bits
  uint64_t stop_decides;       // pawns (same bits) backward exactly when their stop square holds a man, no pawn there
  int mg[2];                   // [colour index]: sum of that colour's middle-game pawn terms, those pawns' stop squares empty
};

static_assert(sizeof(PawnEntry) == 32, "PawnEntry is 32 bytes");

constexpr int PAWN_TABLE_BITS = 16;
constexpr uint64_t PAWN_TABLE_ENTRIES = uint64_t{1} << PAWN_TABLE_BITS;  // 2 MiB of 32-byte slots

extern __thread PawnEntry* pawn_table;  // PAWN_TABLE_ENTRIES slots, allocated with the evaluation cache; null: no table
extern __thread bool pawn_table_dirty;  // false while every slot is known to be zero

// Allocates the zeroed table. Returns false when memory fails.
bool allocate_pawn_table();
// Zeroes the table, unless nothing was written since it was last zeroed.
void clear_pawn_table();
// Releases the table.
void free_pawn_table();

// Slot of the structure, or null without a table.
inline PawnEntry* pawn_table_slot(uint64_t white, uint64_t black) {
  if (!pawn_table) return nullptr;
  const uint64_t h = white * 0x9E3779B97F4A7C15ULL ^ (black + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  return &pawn_table[h >> (64 - PAWN_TABLE_BITS)];
}

}  // namespace zq
