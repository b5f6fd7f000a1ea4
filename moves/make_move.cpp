#include "moves/make_move.h"

#include <cstddef>
#include <cstring>

#include "core/colour_state.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/net_accumulator.h"

namespace zq {

namespace {

// The undo record holds the move's fields from from to ep_capture in the
// move's order, and takes them as one block.
constexpr size_t MOVE_FIELDS_SIZE = offsetof(Move, ep_capture) + sizeof(int) - offsetof(Move, from);
static_assert(offsetof(UndoRec, ep_capture) - offsetof(UndoRec, from) == offsetof(Move, ep_capture) - offsetof(Move, from) &&
                  offsetof(UndoRec, to) - offsetof(UndoRec, from) == offsetof(Move, to) - offsetof(Move, from) &&
                  offsetof(UndoRec, captured) - offsetof(UndoRec, from) == offsetof(Move, captured) - offsetof(Move, from) &&
                  offsetof(UndoRec, promotion) - offsetof(UndoRec, from) == offsetof(Move, promotion) - offsetof(Move, from) &&
                  offsetof(UndoRec, castling) - offsetof(UndoRec, from) == offsetof(Move, castling) - offsetof(Move, from),
              "the undo record lays out the move's fields as the move does");

inline uint64_t key_of(int code, int sq) { return zobrist_piece[code + 7][sq]; }

// Takes the enemy man of kind captured off square to (not en passant): its
// set, its side's tallies and its key; returns the key h without it.
template <int C>
inline uint64_t take_captured(int captured, int to, uint64_t h) {
  constexpr int O = -C;
  uint64_t* opp = men_of<O>();
  material<O>() -= material_value[captured];
  opp[captured] ^= square_set(to);
  opp[0] ^= square_set(to);
  if (captured == PAWN)
    pawn_count<O>()--;
  else
    piece_count<O>()--;
  return h ^ key_of(O * captured, to);
}

// A Chess960 castling, coded as the king (on from) taking its own rook (on
// to). make has already moved the king's bit from from to to in the men
// sets and taken its key off from: both are set right here, since the
// king's and the rook's squares may be the same before and after.
template <int C>
uint64_t make_castling960(int from, int to, int kind, uint64_t h) {
  constexpr int base = C == WHITE ? 20 : 90;
  uint64_t* own = men_of<C>();
  const int king_to = base + (kind == CASTLE_KING_SIDE ? 7 : 3);
  const int rook_to = base + (kind == CASTLE_KING_SIDE ? 6 : 4);
  const uint64_t moved = square_set(from) | square_set(to);
  own[KING] ^= moved;
  own[0] ^= moved;
  own[KING] ^= square_set(from) ^ square_set(king_to);
  own[ROOK] ^= square_set(to) ^ square_set(rook_to);
  own[0] ^= square_set(from) ^ square_set(to) ^ square_set(king_to) ^ square_set(rook_to);
  board[from] = EMPTY;
  board[to] = EMPTY;
  board[king_to] = C * KING;
  board[rook_to] = C * ROOK;
  king_sq<C>() = king_to;
  castled<C>() = 1;
  return h ^ key_of(C * ROOK, to) ^ key_of(C * KING, king_to) ^ key_of(C * ROOK, rook_to);
}

// The take-back of make_castling960. unmake has toggled the bits of from and
// to in the set of the man it found on to (the king, the rook or none) and
// in the set of all men; toggling them again undoes that.
template <int C>
void unmake_castling960(const UndoRec& r, int arrived) {
  constexpr int base = C == WHITE ? 20 : 90;
  uint64_t* own = men_of<C>();
  const int king_to = base + (r.castling == CASTLE_KING_SIDE ? 7 : 3);
  const int rook_to = base + (r.castling == CASTLE_KING_SIDE ? 6 : 4);
  const uint64_t moved = square_set(r.from) | square_set(r.to);
  own[arrived * C] ^= moved;
  own[0] ^= moved;
  own[KING] ^= square_set(r.from) ^ square_set(king_to);
  own[ROOK] ^= square_set(r.to) ^ square_set(rook_to);
  own[0] ^= square_set(r.from) ^ square_set(r.to) ^ square_set(king_to) ^ square_set(rook_to);
  board[king_to] = EMPTY;
  board[rook_to] = EMPTY;
  board[r.from] = C * KING;
  board[r.to] = C * ROOK;
  king_sq<C>() = r.from;
  castled<C>() = 0;
}

// The en-passant captures, promotions and castlings of make, p the man that
// moves and h the key so far; returns the key without the side to move.
template <int C>
__attribute__((noinline)) uint64_t make_special(const Move& m, int p, uint64_t h) {
  constexpr int O = -C;
  const int from = m.from;
  const int to = m.to;
  uint64_t* own = men_of<C>();
  uint64_t* opp = men_of<O>();
  if (m.castling != CASTLE_NONE && chess960) return make_castling960<C>(from, to, m.castling, h);
  if (m.ep_capture > 0) {
    board[m.ep_capture] = EMPTY;
    opp[PAWN] ^= square_set(m.ep_capture);
    opp[0] ^= square_set(m.ep_capture);
    pawn_count<O>()--;
    material<O>() -= material_value[PAWN];
    h ^= key_of(O * PAWN, m.ep_capture);
  } else if (m.captured != 0) {
    h = take_captured<C>(m.captured, to, h);
  }

  board[from] = EMPTY;
  int arrived = p;  // the man on to once the move is made
  if (m.promotion != 0) {
    arrived = C * m.promotion;
    own[PAWN] ^= square_set(to);
    own[m.promotion] ^= square_set(to);
    piece_count<C>()++;
    pawn_count<C>()--;
    material<C>() += material_value[m.promotion] - material_value[PAWN];
  } else if (m.castling == CASTLE_KING_SIDE) {
    board[to + 1] = EMPTY;
    board[to - 1] = C * ROOK;
    const uint64_t rook = square_set(to + 1) | square_set(to - 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
    h ^= key_of(C * ROOK, to + 1) ^ key_of(C * ROOK, to - 1);
    castled<C>() = 1;
  } else if (m.castling == CASTLE_QUEEN_SIDE) {
    board[to - 2] = EMPTY;
    board[to + 1] = C * ROOK;
    const uint64_t rook = square_set(to - 2) | square_set(to + 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
    h ^= key_of(C * ROOK, to - 2) ^ key_of(C * ROOK, to + 1);
    castled<C>() = 1;
  }
  board[to] = arrived;

  h ^= key_of(arrived, to);
  if (arrived == C * KING) king_sq<C>() = to;

  return h;
}

template <int C>
void make(const Move& m) {
  constexpr int O = -C;
  // The squares are read once: the compiler cannot tell that the stores to
  // the board and the sets leave the move alone. The rarer fields are read
  // where they are needed, which keeps fewer registers in use.
  const int from = m.from;
  const int to = m.to;
  UndoRec& r = undo_stack[game_ply];
  r.hash = hash_key;
  r.fifty = fifty_clock;
  r.ep_square = ep_square;
  std::memcpy(&r.from, &m.from, MOVE_FIELDS_SIZE);
  game_ply++;
  ply++;

  uint64_t h = hash_key;
  if (ep_square > 0) h ^= zobrist_ep[ep_square];
  ep_square = 0;

  const int p = board[from];
  uint64_t* own = men_of<C>();
  const uint64_t from_to = square_set(from) | square_set(to);
  own[p * C] ^= from_to;
  own[0] ^= from_to;
  square_moves[from]++;
  square_moves[to]++;
  h ^= key_of(p, from);

  if (p == C * PAWN || m.captured != 0)
    fifty_clock = 0;
  else
    fifty_clock++;

  if (p == C * PAWN && to - from == C * 20) {
    ep_square = from + C * 10;
    h ^= zobrist_ep[ep_square];
  }

  // En passant, promotions and castlings are rare: out of line, so that the
  // other moves keep few registers in use.
  if ((m.ep_capture | m.promotion | m.castling) != 0) {
    h = make_special<C>(m, p, h);
  } else {
    if (m.captured != 0) h = take_captured<C>(m.captured, to, h);
    board[from] = EMPTY;
    board[to] = p;
    h ^= key_of(p, to);
    if (p == C * KING) king_sq<C>() = to;
  }

  side = O;
  hash_key = h ^ zobrist_side;
}

// The captures, castlings and promotions of unmake, out of line so that the
// plain moves keep few registers in use.
template <int C>
__attribute__((noinline)) void unmake_special(const UndoRec& r, int arrived) {
  constexpr int O = -C;
  const int from = r.from;
  const int to = r.to;
  uint64_t* own = men_of<C>();
  uint64_t* opp = men_of<O>();
  if (r.castling != CASTLE_NONE && chess960) {
    unmake_castling960<C>(r, arrived);
    return;
  }
  board[from] = arrived;
  board[to] = EMPTY;
  if (r.ep_capture > 0 && r.captured == PAWN) {
    board[r.ep_capture] = O * PAWN;
    opp[PAWN] ^= square_set(r.ep_capture);
    opp[0] ^= square_set(r.ep_capture);
    pawn_count<O>()++;
    material<O>() += material_value[PAWN];
  } else if (r.captured != 0) {
    board[to] = O * r.captured;
    opp[r.captured] ^= square_set(to);
    opp[0] ^= square_set(to);
    if (r.captured == PAWN)
      pawn_count<O>()++;
    else
      piece_count<O>()++;
    material<O>() += material_value[r.captured];
  }

  if (r.castling == CASTLE_KING_SIDE) {
    castled<C>() = 0;
    board[to + 1] = C * ROOK;
    board[to - 1] = EMPTY;
    const uint64_t rook = square_set(to + 1) | square_set(to - 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
  } else if (r.castling == CASTLE_QUEEN_SIDE) {
    castled<C>() = 0;
    board[to - 2] = C * ROOK;
    board[to + 1] = EMPTY;
    const uint64_t rook = square_set(to - 2) | square_set(to + 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
  }

  if (r.promotion != 0) {
    board[from] = C * PAWN;
    own[r.promotion] ^= square_set(from);
    own[PAWN] ^= square_set(from);
    pawn_count<C>()++;
    piece_count<C>()--;
    material<C>() += material_value[PAWN] - material_value[r.promotion];
  } else if (arrived == C * KING) {
    king_sq<C>() = from;
  }
}

template <int C>
void unmake(const UndoRec& r) {
  // The squares are read once, as in make.
  const int from = r.from;
  const int to = r.to;
  uint64_t* own = men_of<C>();
  const int arrived = board[to];
  const uint64_t from_to = square_set(from) | square_set(to);
  own[arrived * C] ^= from_to;
  own[0] ^= from_to;
  square_moves[from]--;
  square_moves[to]--;
  // Most moves neither take, castle nor promote. An en-passant capture is
  // recorded as taking a pawn.
  if ((r.captured | r.castling | r.promotion) != 0) {
    unmake_special<C>(r, arrived);
    return;
  }
  board[from] = arrived;
  board[to] = EMPTY;
  if (arrived == C * KING) king_sq<C>() = from;
}

}  // namespace

void make_move(int index) {
  const Move& m = move_list[index];
  if (net_in_use) net_note_move(m);
  if (side == WHITE)
    make<WHITE>(m);
  else
    make<BLACK>(m);
#ifdef ZQ_CHECKS
  verify_position("make_move");
  verify_net_accumulators("make_move");
#endif
}

void make_null_move() {
  if (net_in_use) net_note_null_move();
  UndoRec& r = undo_stack[game_ply];
  r.from = 0;
  r.to = 0;
  r.captured = 0;
  r.hash = hash_key;
  r.ep_square = ep_square;
  if (ep_square != 0) hash_key ^= zobrist_ep[ep_square];
  side = -side;
  fifty_clock++;
  hash_key ^= zobrist_side;
  ep_square = 0;
  game_ply++;
#ifdef ZQ_CHECKS
  verify_net_accumulators("make_null_move");
#endif
}

void unmake_null_move() {
  game_ply--;
  const UndoRec& r = undo_stack[game_ply];
  fifty_clock--;
  side = -side;
  hash_key = r.hash;
  ep_square = r.ep_square;
#ifdef ZQ_CHECKS
  verify_net_accumulators("unmake_null_move");
#endif
}

void unmake_move() {
  ply--;
  game_ply--;
  const UndoRec& r = undo_stack[game_ply];
  hash_key = r.hash;
  ep_square = r.ep_square;
  fifty_clock = r.fifty;
  // The mover is the colour of the man on the to-square. In a game that only
  // alternates this is -side; it stays right when a command changed the side
  // to move between the move and its take-back.
  // A Chess960 castling may leave to empty: its king's rank tells.
  const int mover = board[r.to];
  side = mover > 0 || (mover == 0 && r.from < 60) ? WHITE : BLACK;
  if (side == WHITE)
    unmake<WHITE>(r);
  else
    unmake<BLACK>(r);
#ifdef ZQ_CHECKS
  verify_position("unmake_move");
  verify_net_accumulators("unmake_move");
#endif
}

}  // namespace zq
