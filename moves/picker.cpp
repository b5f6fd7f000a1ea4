// The move picker: a scan for the greatest score, and for the node loops a
// scan that finds the first two picks and then one sort of the rest.
#include "moves/picker.h"

#include "core/position.h"
#include "moves/ordering.h"

namespace zq {

__thread int current_move_score = 0;
__thread uint64_t pick_keys[MOVE_LIST_SIZE + MOVE_LIST_SLACK];
__thread int pick_round[MAX_PLY + 1];
__thread int pick_next_key[MAX_PLY + 1];
__thread int pick_last_key[MAX_PLY + 1];
__thread int pick_second[MAX_PLY + 1];

int pick_move() {
  // The first greatest score wins, as the selects below keep an earlier
  // move on a tie; they also spare the loop a branch that follows the data.
  int best = -1;
  int best_score = SCORE_PICKED;
  const Move* const list = move_list;
  for (int i = move_start[ply], end = move_start[ply + 1]; i < end; i++) {
    const int score = list[i].score;
    const bool better = score > best_score;
    best = better ? i : best;
    best_score = better ? score : best_score;
  }
  if (best >= 0) {
    current_move_score = best_score;
    move_list[best].score = SCORE_PICKED;
  }
  return best;
}

namespace {

// The scan of a node's first pick also finds the move its second pick will
// take: the first greatest score among the others, which no pick can change
// in between. Returns the first, as pick_move would, and leaves the second
// (or -1) in pick_second.
__attribute__((noinline)) int pick_first_two() {
  int best = -1, second = -1;
  int best_score = SCORE_PICKED, second_score = SCORE_PICKED;
  const Move* const list = move_list;
  for (int i = move_start[ply], end = move_start[ply + 1]; i < end; i++) {
    const int score = list[i].score;
    if (score > second_score) {
      if (score > best_score) {
        second = best;
        second_score = best_score;
        best = i;
        best_score = score;
      } else {
        second = i;
        second_score = score;
      }
    }
  }
  pick_second[ply] = second;
  if (best >= 0) {
    current_move_score = best_score;
    move_list[best].score = SCORE_PICKED;
  }
  return best;
}

// Sorts the moves of the ply that pick_move would still take (score above
// SCORE_PICKED) by falling score and, on ties, rising index: the order in
// which repeated pick_move calls would return them.
//
// The quiet moves without history (score 0) are often half of the list, and
// their order is already theirs: they wait apart, past the end of the
// segment, while the others are sorted by insertion, and then take their
// place between the positive and the negative scores. The sorted moves
// would otherwise have to pass them one by one.
__attribute__((noinline)) void sort_remaining() {
  const int first = move_start[ply], end = move_start[ply + 1];
  const bool room = end + (end - first) <= MOVE_LIST_SIZE + MOVE_LIST_SLACK;
  int n = first;    // sorted keys: pick_keys[first, n)
  int zeros = end;  // waiting keys of score 0: pick_keys[end, zeros)
  for (int i = first; i < end; i++) {
    const int score = move_list[i].score;
    if (score <= SCORE_PICKED) continue;
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(score) ^ 0x80000000u) << 32) |
                         (0xffffffffu - static_cast<uint32_t>(i));
    if (score == 0 && room) {
      pick_keys[zeros++] = key;
      continue;
    }
    // Insertion, greatest key first: the lists are short.
    int j = n++;
    while (j > first && pick_keys[j - 1] < key) {
      pick_keys[j] = pick_keys[j - 1];
      j--;
    }
    pick_keys[j] = key;
  }
  const int waiting = zeros - end;
  if (waiting > 0) {
    // The negative scores (captures of the quiescence order) move up to
    // make room.
    int split = n;
    while (split > first && static_cast<int>(static_cast<uint32_t>(pick_keys[split - 1] >> 32) ^ 0x80000000u) < 0)
      split--;
    for (int j = n - 1; j >= split; j--) pick_keys[j + waiting] = pick_keys[j];
    for (int z = 0; z < waiting; z++) pick_keys[split + z] = pick_keys[end + z];
    n += waiting;
  }
  pick_next_key[ply] = first;
  pick_last_key[ply] = n;
}

}  // namespace

namespace {

// The next move of the sorted keys, or -1 once they are used up.
inline int next_sorted() {
  if (pick_next_key[ply] == pick_last_key[ply]) return -1;
  const uint64_t key = pick_keys[pick_next_key[ply]++];
  const int index = static_cast<int>(0xffffffffu - static_cast<uint32_t>(key));
  current_move_score = static_cast<int>(static_cast<uint32_t>(key >> 32) ^ 0x80000000u);
  move_list[index].score = SCORE_PICKED;
  return index;
}

}  // namespace

int pick_next() {
  int& round = pick_round[ply];
  // Most calls come once the keys are sorted: that path is tested first,
  // and the scans stay out of line so that it saves no registers for them.
  if (round == 3) return next_sorted();
  if (round == 0) {
    // Most nodes end after their first move, and many after their second:
    // one scan finds both for less than the sort would cost.
    round = 1;
    return pick_first_two();
  }
  if (round == 1) {
    round = 2;
    const int second = pick_second[ply];
    if (second >= 0) {
      current_move_score = move_list[second].score;
      move_list[second].score = SCORE_PICKED;
    }
    return second;
  }
  sort_remaining();
  round = 3;
  return next_sorted();
}

}  // namespace zq
