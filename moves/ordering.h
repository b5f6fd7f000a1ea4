// The ordering scores the generators give a move as they write it, and the
// writing of a move (four for promotions) at a generator's cursor.
#pragma once

#include <cstdint>

#include "core/piece_code.h"
#include "core/position.h"
#include "core/search_steps.h"
#include "moves/move_memories.h"

namespace zq {

// Ordering scores of the main generator; history values stay below them.
constexpr int SCORE_HASH_MOVE = 1900000;
constexpr int SCORE_PV_MOVE_QS = 1880000;
constexpr int SCORE_KILLER1 = 1860000;
constexpr int SCORE_WINNING_CAPTURE = 1850000;
constexpr int SCORE_QUEEN_PROMOTION = 1850000;
constexpr int SCORE_EVEN_CAPTURE = 1840000;
constexpr int SCORE_EN_PASSANT = 1840000;
constexpr int SCORE_KILLER2 = 1830000;
constexpr int SCORE_KNIGHT_PROMOTION = 1820000;
constexpr int SCORE_KILLER3 = 1810000;
constexpr int SCORE_COUNTER = 1809500;  // the strong style's reply to the previous move
constexpr int SCORE_DEFENDED_CAPTURE = 1809000;
constexpr int SCORE_PICKED = -32000;  // a move already picked, or illegal at the root

// From and to as one word, so that a move is matched with one comparison.
inline uint64_t move_pair(int from, int to) {
  return static_cast<uint64_t>(static_cast<uint32_t>(to)) << 32 | static_cast<uint32_t>(from);
}
inline uint64_t move_pair(const ShortMove& m) { return move_pair(m.from, m.to); }

// What the main generator's scores read, gathered once per generation: the
// hash move and the ply's killers, each as one word, and the side to move's
// history. Held by the generator, they are not read again after each move
// it appends.
struct OrderingKeys {
  uint64_t hash;
  uint64_t killer1, killer2, killer3;
  uint64_t counter;  // 0 (no move) unless the search keeps counter moves
  const int (*history)[100];  // [from][to], of the side to move
  // The continuation rows of the moves one and two plies back, [code +
  // 6][square bit of to] (continuation_none where no move was made); null
  // unless the search keeps continuation histories.
  const int16_t (*continuation1)[64];
  const int16_t (*continuation2)[64];
  const int16_t (*captures)[64][7];  // capture_history, null unless the search keeps it
};

// The capture history moves a capture's score within its band by at most
// this much: less than a victim's step, so that it orders the takers of one
// victim and rarely more.
constexpr int CAPTURE_HISTORY_DIVISOR = 16;

// The counter move of the move just made: none unless the search's steps
// keep counter moves, after a null move or at the start of the record.
inline uint64_t counter_key() {
  if (!search_steps.counter_move) return 0;
  const ShortMove* slot = counter_slot();
  return slot ? move_pair(*slot) : 0;
}

inline OrderingKeys ordering_keys() {
  OrderingKeys k{move_pair(hash_move), move_pair(killer1[ply]), move_pair(killer2[ply]),
                 move_pair(killer3[ply]), counter_key(), history[history_row(side)], nullptr, nullptr, nullptr};
  if (search_steps.continuation_history) {
    const int16_t(*row1)[64] = continuation_row(1);
    const int16_t(*row2)[64] = continuation_row(2);
    k.continuation1 = row1 ? row1 : continuation_none;
    k.continuation2 = row2 ? row2 : continuation_none;
  }
  if (search_steps.capture_history) k.captures = capture_history;
  return k;
}

// History score of a quiet move with the continuation rows: its history and
// what it did after the moves one and two plies back, never down to the
// mark of a move already picked (history kept without gravity may sink
// that far with the rows).
inline int continued_score(const OrderingKeys& k, int from, int to) {
  const int code = board[from] + 6;
  const int t = square_bit(to);
  const int score = k.history[from][to] + k.continuation1[code][t] + k.continuation2[code][t];
  return score > SCORE_PICKED ? score : SCORE_PICKED + 1;
}

// Score of a quiet move: the hash move, then the killers, the counter move,
// then history (with the continuation rows where the keys have them).
inline int quiet_score(const OrderingKeys& k, int from, int to) {
  const uint64_t move = move_pair(from, to);
  if (move == k.hash) return SCORE_HASH_MOVE;
  if (move == k.killer1) return SCORE_KILLER1;
  if (move == k.killer2) return SCORE_KILLER2;
  if (move == k.killer3) return SCORE_KILLER3;
  if (move == k.counter) return SCORE_COUNTER;
  return k.continuation1 ? continued_score(k, from, to) : k.history[from][to];
}

// Score of a capture (not a promotion): the hash move, killer1, then by
// victim and attacker, a cheaper victim looked at for its guards, moved
// within its band by the capture history where the keys have it.
int capture_score(const OrderingKeys& k, int from, int to);

// Score of a capture of the quiescence generator: the principal variation's
// move at this ply (pv_move, as move_pair makes it), then by victim and
// attacker.
inline int quiescence_capture_score(uint64_t pv_move, int from, int to) {
  if (pv_move == move_pair(from, to)) return SCORE_PV_MOVE_QS;
  return 16 * piece_value[kind_of(board[to])] - piece_value[kind_of(board[from])];
}

// Fills m as a plain move: no promotion, castling or en-passant capture.
inline void write_move(Move& m, int from, int to, int captured, int score) {
  m.from = from;
  m.to = to;
  m.captured = captured;
  m.promotion = 0;
  m.castling = CASTLE_NONE;
  m.ep_capture = 0;
  m.score = score;
}

// The four promotions from from to to, written from top on; returns the
// slot past them. The main generator appends through its own cursor.
Move* add_promotion_moves(const OrderingKeys& k, Move* top, int from, int to);

}  // namespace zq
