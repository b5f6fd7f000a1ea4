// The transposition table: probe, store, replacement and mate scores.
#include <gtest/gtest.h>

#include "core/init.h"
#include "core/position.h"
#include "search/tt.h"
#include "tests/engine_fixture.h"

namespace zq {
namespace {

class Table : public EngineTest {
 protected:
  // Two keys that share a slot.
  static constexpr uint64_t key_a = 123456789;
  static uint64_t key_b() { return key_a + tt_entries; }
};

// The table as the engine allocates it, also when this test runs alone.
class TableSlot : public EngineTest {};

TEST_F(TableSlot, ReciprocalGivesTheRemainder) {
  const uint64_t saved_entries = tt_entries;
  const uint64_t counts[] = {1, 3, 4096, 1000003, 6710886};
  const uint64_t keys[] = {0, 1, 6710885, 6710886, 0x9e3779b97f4a7c15u, 0xffffffffffffffffu, 0x8000000000000000u};
  for (uint64_t n : counts) {
    ASSERT_TRUE(resize_tt(n));
    for (uint64_t k : keys) EXPECT_EQ(tt_slot(k), k % n) << k << " mod " << n;
    uint64_t x = 88172645463325252u;
    for (int i = 0; i < 10000; i++) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      ASSERT_EQ(tt_slot(x), x % n) << x << " mod " << n;
    }
  }
  ASSERT_TRUE(resize_tt(saved_entries));
}

TEST_F(Table, ReplacementSparesLongerSearchesOfThisThinkOnly) {
  struct Case {
    int stored_age;     // age of the entry already in the slot
    int stored_depth;
    int new_depth;      // depth of the store that follows, for another key
    bool replaced;
  } cases[] = {
      {5, 10, 8, false},  // this think, deeper: stays
      {5, 10, 10, true},  // equal depth always overwrites
      {5, 10, 12, true},
      {4, 10, 2, true},   // a previous think's entry goes at any depth
      {0, 0, 0, true},
  };
  for (const Case& c : cases) {
    ply = 0;
    tt_age = c.stored_age;
    hash_key = key_a;
    tt_store(c.stored_depth, 40, TT_LOWER, E2, E4);
    tt_age = 5;
    hash_key = key_b();
    tt_store(c.new_depth, -15, TT_UPPER, D2, D4);
    const TTEntry& e = tt[key_a % tt_entries];
    ASSERT_EQ(&e, &tt[key_b() % tt_entries]);
    if (c.replaced) {
      EXPECT_EQ(e.key, key_b());
      EXPECT_EQ(e.depth, c.new_depth);
      EXPECT_EQ(e.score, -15);
      EXPECT_EQ(e.flag, TT_UPPER);
      EXPECT_EQ(e.age, 5);
      EXPECT_EQ(e.move.from, D2);
      EXPECT_EQ(e.move.to, D4);
      EXPECT_EQ(e.move.captured, 0);
      EXPECT_EQ(e.move.piece, 0);
    } else {
      EXPECT_EQ(e.key, key_a);
      EXPECT_EQ(e.depth, c.stored_depth);
      EXPECT_EQ(e.score, 40);
    }
  }
}

TEST_F(Table, MateScoresAreStoredRelativeToTheNode) {
  struct Case {
    int score, store_ply, stored, probe_ply, read;
  } cases[] = {
      {31990, 3, 31993, 5, 31988},
      {-31990, 3, -31993, 5, -31988},
      {31900, 3, 31900, 5, 31900},  // not beyond 31900: no mate score
      {-150, 7, -150, 2, -150},
  };
  for (const Case& c : cases) {
    tt_age = 1;
    hash_key = key_a;
    ply = c.store_ply;
    tt_store(20, c.score, TT_EXACT, G1, F3);
    EXPECT_EQ(tt[key_a % tt_entries].score, c.stored);
    ply = c.probe_ply;
    int score = 0;
    unsigned char null_ok = 1;
    EXPECT_EQ(tt_probe(20, &score, 32000, &null_ok), TT_EXACT);
    EXPECT_EQ(score, c.read) << c.score;
  }
  ply = 0;
}

TEST_F(Table, ProbeSetsTheHashMoveAndMayForbidTheNullMove) {
  tt_age = 1;
  ply = 0;
  hash_key = key_a;
  tt_store(10, 50, TT_UPPER, B1, C3);
  const uint64_t probes = stat_hash_probes, hits = stat_hash_hits;

  // Too shallow: the move is given, the flag is not; an upper bound below
  // beta within 8 half plies forbids the null move.
  int score = 0;
  unsigned char null_ok = 1;
  EXPECT_EQ(tt_probe(14, &score, 100, &null_ok), TT_MISS);
  EXPECT_EQ(hash_move.from, B1);
  EXPECT_EQ(hash_move.to, C3);
  EXPECT_EQ(score, 50);
  EXPECT_EQ(null_ok, 0);
  EXPECT_EQ(stat_hash_probes, probes + 1);
  EXPECT_EQ(stat_hash_hits, hits);

  // Deep enough: the flag, and a hit.
  null_ok = 1;
  EXPECT_EQ(tt_probe(10, &score, 100, &null_ok), TT_UPPER);
  EXPECT_EQ(null_ok, 0);
  EXPECT_EQ(stat_hash_hits, hits + 1);

  // The bound at beta or above, or from too far below, leaves it alone.
  null_ok = 1;
  tt_probe(10, &score, 50, &null_ok);
  EXPECT_EQ(null_ok, 1);
  tt_probe(19, &score, 100, &null_ok);
  EXPECT_EQ(null_ok, 1);

  // A lower bound never forbids it.
  tt_store(10, 50, TT_LOWER, B1, C3);
  tt_probe(10, &score, 100, &null_ok);
  EXPECT_EQ(null_ok, 1);

  // Another key in the slot is a miss, and there is no hash move then.
  hash_key = key_b();
  EXPECT_EQ(tt_probe(0, &score, 100, &null_ok), TT_MISS);
  EXPECT_EQ(hash_move.from, 0);
  EXPECT_EQ(hash_move.to, 0);
}

}  // namespace
}  // namespace zq
