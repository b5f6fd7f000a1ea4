// The transposition table: one flat array of entries, one slot per position,
// addressed by hash_key modulo the entry count. Every search thread reads
// and writes it at once: the fields are accessed one by one (relaxed atomic
// loads and stores) and check, a hash of all of them, tells a torn entry,
// half of one store and half of another, which is then taken for a miss.
#pragma once

#include <cstdint>

#include "moves/move_memories.h"

namespace zq {

struct TTEntry {
  uint64_t key;    // full hash_key of the stored position
  int flag;        // 1 exact, 2 upper bound, 3 lower bound
  int depth;       // remaining depth of the stored search, half plies
  int score;       // score, mate scores relative to the stored node
  int age;         // tt_age of the think that stored it
  ShortMove move;  // best move: from and to only, captured and piece stay 0
  uint32_t check;  // tt_check of the other fields
};
static_assert(sizeof(TTEntry) == 40, "TTEntry is 40 bytes");

constexpr int TT_EXACT = 1;
constexpr int TT_UPPER = 2;
constexpr int TT_LOWER = 3;
constexpr int TT_MISS = 4;
constexpr uint64_t TT_DEFAULT_ENTRIES = 6710886;  // 256 MiB of 40-byte entries

extern TTEntry* tt;               // the table, tt_entries slots, allocated by allocate_tt
extern uint64_t tt_entries;       // number of slots
extern uint64_t tt_reciprocal[2]; // low and high word of 2^128 / tt_entries rounded up, for tt_slot
extern int tt_age;                // generation: raised by every think, 0 when zeroed
extern bool tt_dirty;             // false while every slot is known to be zero
extern bool tt_resident;          // true once every page of the table has been written since it was mapped
extern __thread uint64_t stat_hash_probes; // "Hash_prob": probes made this think
extern __thread uint64_t stat_hash_hits;   // "Hash_exito": probes that matched deep enough

// Slot of a key: key % tt_entries, computed with a multiplication by the
// stored reciprocal (exact for every 64-bit key) instead of a division.
inline uint64_t tt_slot(uint64_t key) {
  __extension__ typedef unsigned __int128 u128;
  const u128 m = (static_cast<u128>(tt_reciprocal[1]) << 64) | tt_reciprocal[0];
  const u128 low = m * key;  // the fraction key / tt_entries, 128 bits
  const u128 n = tt_entries;
  // High 128 bits of low * n, of which only the low word can be set.
  const u128 hi = (static_cast<u128>(static_cast<uint64_t>(low >> 64)) * n) +
                  ((static_cast<u128>(static_cast<uint64_t>(low)) * n) >> 64);
  return static_cast<uint64_t>(hi >> 64);
}

// Asks the cache for the slot of key ahead of its probe.
inline void tt_prefetch(uint64_t key) { __builtin_prefetch(&tt[tt_slot(key)]); }

// Allocates a zeroed table of tt_entries slots (the default count when none
// is set yet) and resets tt_age. Returns false when memory fails.
bool allocate_tt();
// Zeroes the table, unless nothing was written since it was last zeroed,
// and resets tt_age.
void clear_tt();
// Writes every page of a table not yet resident (zeroes, as it holds), so
// that no search pays for the first touches.
void make_tt_resident();
// Releases the table.
void free_tt();
// A new zeroed table of that many entries in place of the old one; false,
// with the old one kept, when memory fails.
bool resize_tt(uint64_t entries);
// The check of an entry holding these fields.
uint32_t tt_check(uint64_t key, int flag, int depth, int score, int age, int from, int to);

// Probes the slot of hash_key. Writes the stored score through score, may
// clear *null_ok, sets hash_move; returns the flag, or TT_MISS.
int tt_probe(int depth, int* score, int beta, unsigned char* null_ok);
// The stored move of the current position from a sound entry, else zeros.
ShortMove tt_move();
// The entry of the current position whatever its depth, mate scores made
// relative to the root as tt_probe makes them; false on a miss.
bool tt_peek(int* flag, int* depth, int* score, ShortMove* move);
// Stores a result for the current position at the current ply under the
// replacement rule: a deeper entry of this think stays.
void tt_store(int depth, int score, int flag, int from, int to);

}  // namespace zq
