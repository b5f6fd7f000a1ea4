#include "eval/net_accumulator.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "eval/net.h"

namespace zq {

__thread bool net_in_use = false;

namespace {

// The line's entries: the root, and a move or null move each after it
// (up to MAX_PLY moves, a null move beside each, and some room).
constexpr int LINE_ENTRIES = 2 * MAX_PLY + 18;
// The net's values stay far from the mate scores and the tablebases' wins.
constexpr int NET_VALUE_BOUND = 20000;

struct Entry {
  alignas(32) int16_t acc[2][NET_MAX_HIDDEN];  // [0 White's view, 1 Black's]
  bool computed;   // acc holds this position's accumulators
  int adds, subs;  // the men the move brought to this position, the men it took away
  int added[2];    // their inputs in White's view
  int removed[2];
};

struct Line {
  Entry entry[LINE_ENTRIES];
};

thread_local std::unique_ptr<Line> owned_line;  // made at the thread's first search with the net
__thread Line* line = nullptr;                  // owned_line's, read without the thread_local's call
__thread int root_game_ply = 0;                 // game_ply of the search's root: entry 0

// The input of the man of that code on square sq, in White's view.
inline int white_input(int code, int sq) {
  return net_input(0, code < 0 ? 1 : 0, code < 0 ? -code : code, square_bit(sq));
}
// The same input in Black's view: own and other swap, the ranks mirror.
inline int black_input(int white) { return (white >= 384 ? white - 384 : white + 384) ^ 56; }

inline const int16_t* row(int input) { return &net.ft_weight[static_cast<size_t>(input) * net.hidden]; }

// Both views' accumulators of the current position from the men.
void refresh(int16_t (*acc)[NET_MAX_HIDDEN], const NetKernels& k) {
  const int16_t* rows[2][16];
  bool first = true;
  int n = 0;
  auto flush = [&]() {
    for (int v = 0; v < 2; v++) k.update(acc[v], first ? net.ft_bias.data() : acc[v], rows[v], n, nullptr, 0, net.hidden);
    first = false;
    n = 0;
  };
  for (int c = 0; c < 2; c++)
    for (int kind = PAWN; kind <= KING; kind++)
      for (uint64_t set = men[c][kind]; set; set &= set - 1) {
        const int bit = __builtin_ctzll(set);
        rows[0][n] = row(net_input(0, c, kind, bit));
        rows[1][n] = row(net_input(1, c, kind, bit));
        if (++n == 16) flush();
      }
  flush();
}

// Entry e from the one before it and the move's change.
void apply(const Entry& before, Entry& e, const NetKernels& k) {
  const int16_t* add[2];
  const int16_t* sub[2];
  for (int a = 0; a < e.adds; a++) add[a] = row(e.added[a]);
  for (int s = 0; s < e.subs; s++) sub[s] = row(e.removed[s]);
  k.update(e.acc[0], before.acc[0], add, e.adds, sub, e.subs, net.hidden);
  for (int a = 0; a < e.adds; a++) add[a] = row(black_input(e.added[a]));
  for (int s = 0; s < e.subs; s++) sub[s] = row(black_input(e.removed[s]));
  k.update(e.acc[1], before.acc[1], add, e.adds, sub, e.subs, net.hidden);
  e.computed = true;
}

// The value of accumulators for the side to move.
int value(const int16_t (*acc)[NET_MAX_HIDDEN], const NetKernels& k) {
  const int own = side == WHITE ? 0 : 1;
  const int64_t out = static_cast<int64_t>(k.output(acc[own], acc[1 - own], net.out_weight.data(), net.hidden)) +
                      net.out_bias;
  // Truncated twice, as once by the product: the shift rounds toward zero
  // like the division it stands for.
  const int64_t units = out * NET_CP_SCALE / NET_FT_SCALE;
  const int64_t cp = (units + ((units >> 63) & ((int64_t{1} << net.out_shift) - 1))) >> net.out_shift;
  return static_cast<int>(cp > NET_VALUE_BOUND ? NET_VALUE_BOUND : cp < -NET_VALUE_BOUND ? -NET_VALUE_BOUND : cp);
}

// The entry of the position after the move about to be made, if the line
// holds one.
Entry* next_entry() {
  const int i = game_ply + 1 - root_game_ply;
  if (!line || i < 0 || i >= LINE_ENTRIES) return nullptr;
  Entry* e = &line->entry[i];
  e->computed = false;
  e->adds = e->subs = 0;
  return e;
}

// The current position's entry brought up to date, or nullptr outside the
// line.
Entry* current_entry(const NetKernels& k) {
  const int i = game_ply - root_game_ply;
  if (!net_in_use || !line || i < 0 || i >= LINE_ENTRIES) return nullptr;
  Entry* e = line->entry;
  int j = i;
  while (j >= 0 && !e[j].computed) j--;
  // A change costs about two rows a view, a refresh a row a man.
  if (j < 0 || 2 * (i - j) > __builtin_popcountll(men[0][0] | men[1][0])) {
    refresh(e[i].acc, k);
    e[i].computed = true;
  } else {
    for (int n = j + 1; n <= i; n++) apply(e[n - 1], e[n], k);
  }
  return &e[i];
}

}  // namespace

void net_begin_search(bool on) {
  net_in_use = on;
  if (!on) return;
  if (!line) {
    owned_line.reset(new Line);
    line = owned_line.get();
  }
  root_game_ply = game_ply;
  Entry& root = line->entry[0];
  refresh(root.acc, *net_kernels);
  root.computed = true;
}

void net_note_move(const Move& m) {
  Entry* e = next_entry();
  if (!e) return;
  const int p = board[m.from];
  const int c = p > 0 ? WHITE : BLACK;
  auto take = [e](int code, int sq) { e->removed[e->subs++] = white_input(code, sq); };
  auto put = [e](int code, int sq) { e->added[e->adds++] = white_input(code, sq); };
  take(p, m.from);
  if (m.castling != CASTLE_NONE) {
    const bool king_side = m.castling == CASTLE_KING_SIDE;
    if (chess960) {
      // The king takes its own rook: both land on their castled squares,
      // which may be the squares either of them left.
      const int rank = c == WHITE ? 20 : 90;
      take(c * ROOK, m.to);
      put(c * KING, rank + (king_side ? 7 : 3));
      put(c * ROOK, rank + (king_side ? 6 : 4));
    } else {
      take(c * ROOK, king_side ? m.to + 1 : m.to - 2);
      put(c * KING, m.to);
      put(c * ROOK, king_side ? m.to - 1 : m.to + 1);
    }
    return;
  }
  if (m.ep_capture > 0)
    take(-c * PAWN, m.ep_capture);
  else if (m.captured != 0)
    take(-c * m.captured, m.to);
  put(m.promotion != 0 ? c * m.promotion : p, m.to);
}

void net_note_null_move() { next_entry(); }

int net_evaluate() {
  const NetKernels& k = *net_kernels;
  const Entry* e = current_entry(k);
  return e ? value(e->acc, k) : net_evaluate_fresh(k);
}

int net_evaluate_fresh(const NetKernels& k) {
  alignas(32) int16_t acc[2][NET_MAX_HIDDEN];
  refresh(acc, k);
  return value(acc, k);
}

void verify_net_accumulators(const char* where) {
  const Entry* e = current_entry(*net_kernels);
  if (!e) return;
  alignas(32) int16_t fresh[2][NET_MAX_HIDDEN];
  refresh(fresh, *net_kernels);  // the same integers as the portable path (tests/test_net.cpp)
  for (int v = 0; v < 2; v++)
    for (int i = 0; i < net.hidden; i++)
      if (fresh[v][i] != e->acc[v][i]) {
        std::fprintf(stderr, "position check failed after %s: net accumulator (view %d, column %d: %d, a refresh %d)\n",
                     where, v, i, e->acc[v][i], fresh[v][i]);
        std::abort();
      }
}

}  // namespace zq
