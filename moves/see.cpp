// The exchange is played out on two attacker lists built once from the
// position, with one level of x-ray behind each slider: the men are never
// moved, only the man on from is lifted so that a slider behind it counts.
#include "moves/see.h"

#include "core/init.h"
#include "core/piece_code.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "core/ray_sets.h"

namespace zq {

namespace {

constexpr int SEE_LIST = 16;   // attackers per colour
constexpr int SEE_GAINS = 64;  // balances of the exchange, gain[0] included
constexpr int KING_AS_ATTACKER = 2001;  // a king recaptures last

// Kinds of attacker entry.
constexpr int FIXED = 0;     // pawn, knight, king, or a man found behind a slider
constexpr int DIAGONAL = 1;  // bishop or queen on a diagonal ray from the target
constexpr int STRAIGHT = 2;  // rook or queen on a rank or file ray from the target

struct Attacker {
  int kind;
  int dir;  // ray offset from the target towards the slider
  int sq;
};

struct AttackerList {
  Attacker entry[SEE_LIST];
  int count;
};


inline void append(AttackerList& list, int kind, int dir, int sq) {
  if (list.count < SEE_LIST) list.entry[list.count++] = Attacker{kind, dir, sq};
}

// List of the colour of a man code: index 0 White, 1 Black.
inline AttackerList& list_of(AttackerList* lists, int code) { return lists[code > 0 ? 0 : 1]; }

inline int value_of(int code) {
  const int k = kind_of(code);
  return k == KING ? KING_AS_ATTACKER : piece_value[k];
}

// The sets may still hold the man lifted off from (the board says it is
// gone): they only spare the rays and jumps where no man of a fitting kind
// stands, and the board decides the rest.
void collect(AttackerList* lists, int t) {
  if (board[t - 9] == PAWN) append(lists[0], FIXED, 0, t - 9);
  if (board[t - 11] == PAWN) append(lists[0], FIXED, 0, t - 11);
  if (board[t + 9] == -PAWN) append(lists[1], FIXED, 0, t + 9);
  if (board[t + 11] == -PAWN) append(lists[1], FIXED, 0, t + 11);

  const int b = square_bit(t);
  // The knights come in rising squares, as the bits rise.
  for (uint64_t set = (men[0][KNIGHT] | men[1][KNIGHT]) & ray_sets.knight[b]; set != 0; set &= set - 1) {
    const int s = lowest_square(set);
    const int c = board[s];
    if (c == KNIGHT || c == -KNIGHT) append(list_of(lists, c), FIXED, 0, s);
  }

  const uint64_t queens = men[0][QUEEN] | men[1][QUEEN];
  const uint64_t diagonal = men[0][BISHOP] | men[1][BISHOP] | queens;
  if (diagonal & ray_sets.diagonal[b]) {
    static constexpr int diagonals[4] = {0, 1, 3, 2};  // 9, -9, -11, 11
    for (int i : diagonals) {
      if (!(diagonal & ray_sets.ray[i][b])) continue;
      const int d = ray_dirs[i];
      const int s = nearest_square(t, d);
      const int k = kind_of(board[s]);
      if (board[s] != OFFBOARD && (k == BISHOP || k == QUEEN)) append(list_of(lists, board[s]), DIAGONAL, d, s);
    }
  }

  const uint64_t straight = men[0][ROOK] | men[1][ROOK] | queens;
  if (straight & ray_sets.straight[b]) {
    static constexpr int lines[4] = {4, 5, 7, 6};  // 1, -1, -10, 10
    for (int i : lines) {
      if (!(straight & ray_sets.ray[i][b])) continue;
      const int d = ray_dirs[i];
      const int s = nearest_square(t, d);
      const int k = kind_of(board[s]);
      if (board[s] != OFFBOARD && (k == ROOK || k == QUEEN)) append(list_of(lists, board[s]), STRAIGHT, d, s);
    }
  }

  // Each list holds at most one king, and last.
  if (square_distance[white_king_sq][t] == 1 && board[white_king_sq] == KING) append(lists[0], FIXED, 0, white_king_sq);
  if (square_distance[black_king_sq][t] == 1 && board[black_king_sq] == -KING) append(lists[1], FIXED, 0, black_king_sq);
}

// Index of the cheapest attacker; the first entry counts at most as a king,
// so that a king is only chosen when nothing else is left.
int cheapest(const AttackerList& list) {
  int best = 0;
  int best_value = value_of(board[list.entry[0].sq]);
  if (best_value > KING_AS_ATTACKER) best_value = KING_AS_ATTACKER;
  for (int i = 1; i < list.count; i++) {
    const int v = value_of(board[list.entry[i].sq]);
    if (v < best_value) {
      best = i;
      best_value = v;
    }
  }
  return best;
}

// The slider behind a chosen slider joins its side's list.
void reveal(AttackerList& list, const Attacker& a) {
  if (a.kind == FIXED) return;
  const int s = nearest_square(a.sq, a.dir);
  const int code = board[s];
  if (code == OFFBOARD || code == EMPTY) return;
  const bool same_side = (code > 0) == (board[a.sq] > 0);
  const int k = kind_of(code);
  const bool fits = a.kind == DIAGONAL ? (k == BISHOP || k == QUEEN) : (k == ROOK || k == QUEEN);
  if (same_side && fits) append(list, FIXED, 0, s);
}

}  // namespace

int see(int from, int to) {
  const int moving = board[from];
  board[from] = EMPTY;

  // Most exchanges end before they begin: nothing answers on to, and the
  // balance is what stands there. The answering side's sets are exact here,
  // only the man on from is lifted.
  const uint64_t occupied = (men[0][0] | men[1][0]) & ~square_set(from);
  const bool answered = side == WHITE ? attacked_by<BLACK>(to, occupied) : attacked_by<WHITE>(to, occupied);
  if (!answered) {
    board[from] = moving;
    return board[to] == EMPTY ? 0 : piece_value[kind_of(board[to])];
  }

  AttackerList lists[2];
  lists[0].count = 0;
  lists[1].count = 0;
  collect(lists, to);

  int gain[SEE_GAINS];
  gain[0] = board[to] == EMPTY ? 0 : piece_value[kind_of(board[to])];
  int v = piece_value[kind_of(moving)];

  int answering = side == WHITE ? 1 : 0;  // list index of the side to answer
  if (lists[answering].count == 0) {
    board[from] = moving;
    return gain[0];
  }

  int d = 1;
  for (;;) {
    AttackerList& list = lists[answering];
    const int i = cheapest(list);
    const Attacker chosen = list.entry[i];
    const int chosen_value = value_of(board[chosen.sq]);
    reveal(list, chosen);
    gain[d] = v - gain[d - 1];
    list.entry[i] = list.entry[list.count - 1];
    list.count--;
    answering ^= 1;
    if (lists[answering].count == 0 || d + 1 >= SEE_GAINS) break;
    v = chosen_value;
    d++;
  }

  // Each side may stop instead of capturing: back up the balances.
  for (; d >= 1; d--)
    if (-gain[d] < gain[d - 1]) gain[d - 1] = -gain[d];

  board[from] = moving;
  return gain[0];
}

int see_of_made_move(int from, int to) {
  const int moved = board[to];
  board[from] = moved;
  board[to] = EMPTY;
  side = -side;
  const int value = see(from, to);
  side = -side;
  board[to] = moved;
  board[from] = EMPTY;
  return value;
}

}  // namespace zq
