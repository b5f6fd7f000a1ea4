// The key generator, the Zobrist keys, the start-up tables and the new-game
// state of the position and the settings.
#include "core/init.h"

#include "core/position.h"

namespace zq {

// Keys and lookup tables shared by the whole process, unlike the position, which each thread owns.
// A static object's constructor fills square_distance during start-up, while the Zobrist keys stay
// zero until init_game_state draws them through make_key and rand64. The start position is set up
// only after that, because its hash reads the keys. The generator carries on between calls, so a
// second init_game_state draws different keys and hashes made with the old ones no longer match.
uint64_t zobrist_piece[14][100];
uint64_t zobrist_side;
uint64_t zobrist_ep[100];
int square_distance[100][100];

// Row 2 (rank 1) lists the squares of row 9 (rank 8), so a1 = 21 maps to 91 = a8; applying the
// table twice gives the square back.
#define ZQ_FLIP_ROW(r) \
  (11 - (r)) * 10 + 0, (11 - (r)) * 10 + 1, (11 - (r)) * 10 + 2, (11 - (r)) * 10 + 3, \
  (11 - (r)) * 10 + 4, (11 - (r)) * 10 + 5, (11 - (r)) * 10 + 6, (11 - (r)) * 10 + 7, \
  (11 - (r)) * 10 + 8, (11 - (r)) * 10 + 9
const int flip_square[120] = {
  ZQ_FLIP_ROW(0), ZQ_FLIP_ROW(1), ZQ_FLIP_ROW(2), ZQ_FLIP_ROW(3),
  ZQ_FLIP_ROW(4), ZQ_FLIP_ROW(5), ZQ_FLIP_ROW(6), ZQ_FLIP_ROW(7),
  ZQ_FLIP_ROW(8), ZQ_FLIP_ROW(9), ZQ_FLIP_ROW(10), ZQ_FLIP_ROW(11)};
#undef ZQ_FLIP_ROW

constexpr int X = OFFBOARD;
const int start_position[120] = {
  X, X, X, X, X, X, X, X, X, X,
  X, X, X, X, X, X, X, X, X, X,
  X, 4, 2, 3, 5, 6, 3, 2, 4, X,
  X, 1, 1, 1, 1, 1, 1, 1, 1, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, -1, -1, -1, -1, -1, -1, -1, -1, X,
  X, -4, -2, -3, -5, -6, -3, -2, -4, X,
  X, X, X, X, X, X, X, X, X, X,
  X, X, X, X, X, X, X, X, X, X};
const int empty_board[120] = {
  X, X, X, X, X, X, X, X, X, X,
  X, X, X, X, X, X, X, X, X, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, 0, 0, 0, 0, 0, 0, 0, 0, X,
  X, X, X, X, X, X, X, X, X, X,
  X, X, X, X, X, X, X, X, X, X};

namespace {

// Fills square_distance once, at start-up: squares off the 64 (the border,
// 99) are 16 away from everything, rows below a1 stay 0.
struct SquareDistances {
  SquareDistances() {
    for (int a = 21; a <= 99; a++) {
      for (int b = 21; b <= 99; b++) {
        if (empty_board[a] == OFFBOARD || empty_board[b] == OFFBOARD || a > 98 || b > 98) {
          square_distance[a][b] = 16;
        } else {
          int dr = a / 10 - b / 10;
          int df = a % 10 - b % 10;
          if (dr < 0) dr = -dr;
          if (df < 0) df = -df;
          // The larger difference counts, since a king can close one rank and one file in a single
          // step: a1 (21) to b3 (42) gives dr 2 and df 1, so distance 2.
          square_distance[a][b] = dr > df ? dr : df;
        }
      }
    }
  }
};
const SquareDistances square_distances;

// Seeds of the generator; every entry is below 2^32.
const uint64_t rand_seeds[55] = {
    0x5414d5f4, 0xb3935330, 0xd0773e27, 0xac62a182, 0x5db20c92,
    0x3e7c14ee, 0x6373f427, 0x6b927bcb, 0xe7cef88b, 0x6afcba46,
    0x270efade, 0x4e551d44, 0x86d56110, 0xee32c67e, 0x630b9869,
    0xbbcf2f7b, 0x6a4735c5, 0x91960fa9, 0x4ab530a9, 0xe381b6bf,
    0x926c14fc, 0x22de9b86, 0x440b9cf2, 0x74eba4aa, 0x0464fb95,
    0x8ed2ee2d, 0x8a18b420, 0xc999c898, 0x7a8709fa, 0x2202c093,
    0x808a7683, 0x4cd07c80, 0xdba2f0fe, 0x7673965c, 0xf2acea23,
    0xe661fa51, 0x6081b570, 0x5a06938c, 0x9cca8c0a, 0x10f17560,
    0xa3e06278, 0xb3b8c17f, 0xe03cbb4a, 0xfd611c49, 0xa74d48e1,
    0xe759aa31, 0x48bac118, 0xca4105f0, 0x74b993a3, 0xf5bab2bf,
    0x2b6119fa, 0x3ce4de9a, 0x66c402dd, 0x24c5a620, 0x8eaf6d15};

uint64_t rand_state[55];
int rand_j = 0;
int rand_k = 0;
bool rand_first = true;

// One key: the low 32 bits of two draws, the second one high.
uint64_t make_key() {
  // The additions in rand64 carry past bit 31, so each draw is masked. Separate statements fix
  // which draw becomes the low half.
  uint64_t lo = rand64() & 0xFFFFFFFFULL;
  uint64_t hi = rand64() & 0xFFFFFFFFULL;
  return (hi << 32) | lo;
}

}  // namespace

// The first call copies the seeds. Each draw then adds entry rand_j into entry rand_k, at first 23
// into 54, and returns the sum. Both indices step down and wrap from 0 to 54, which keeps their
// gap constant modulo 55.
uint64_t rand64() {
  if (rand_first) {
    for (int i = 0; i < 55; i++) rand_state[i] = rand_seeds[i];
    rand_j = 23;
    rand_k = 54;
    rand_first = false;
  }
  rand_state[rand_k] += rand_state[rand_j];
  uint64_t result = rand_state[rand_k];
  if (--rand_j < 0) rand_j = 54;
  if (--rand_k < 0) rand_k = 54;
  return result;
}

void compute_hash_key() {
  uint64_t h = 0;
  for (int sq = 21; sq <= 98; sq++) {
    int code = board[sq];
    // Adding 7 makes the row non-negative: a black king (-6) uses row 1, a white king (6) row 13.
    if (code != EMPTY && code != OFFBOARD) h ^= zobrist_piece[code + 7][sq];
  }
  if (side == WHITE) h ^= zobrist_side;
  if (ep_square != 0) h ^= zobrist_ep[ep_square];
  hash_key = h;
}

void init_game_state() {
  // Rows 0 and 7 match no man, yet their draws count: skipping them would change every later key.
  for (int r = 0; r < 14; r++)
    for (int sq = 0; sq <= 98; sq++) zobrist_piece[r][sq] = make_key();
  zobrist_side = make_key();
  for (int sq = 0; sq <= 98; sq++) zobrist_ep[sq] = make_key();
  setup_start_position();

  time_limit_ms = 20000;
  max_depth = DEEPEST_ITERATION;
  engine_side = BLACK;
  test_mode = 0;
  moves_to_go = 20;
  analyze_mode = 0;
  ponder_enabled = 0;
  force_mode = 0;
}

}  // namespace zq
