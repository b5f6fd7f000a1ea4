#include "moves/make_move.h"

#include "core/colour_state.h"
#include "core/init.h"
#include "core/position.h"

namespace zq {

namespace {

inline uint64_t key_of(int code, int sq) { return zobrist_piece[code + 7][sq]; }

template <int C>
void make(const Move& m) {
  constexpr int O = -C;
  UndoRec& r = undo_stack[game_ply];
  r.hash = hash_key;
  r.fifty = fifty_clock;
  r.from = m.from;
  r.to = m.to;
  r.ep_capture = m.ep_capture;
  r.ep_square = ep_square;
  r.captured = m.captured;
  r.promotion = m.promotion;
  r.castling = m.castling;
  game_ply++;
  ply++;

  uint64_t h = hash_key;
  if (ep_square > 0) h ^= zobrist_ep[ep_square];
  ep_square = 0;

  const int p = board[m.from];
  uint64_t* own = men_of<C>();
  uint64_t* opp = men_of<O>();
  const uint64_t from_to = square_set(m.from) | square_set(m.to);
  own[p * C] ^= from_to;
  own[0] ^= from_to;
  square_moves[m.from]++;
  square_moves[m.to]++;
  h ^= key_of(p, m.from);

  if (p == C * PAWN || m.captured != 0)
    fifty_clock = 0;
  else
    fifty_clock++;

  if (p == C * PAWN && m.to - m.from == C * 20) {
    ep_square = m.from + C * 10;
    h ^= zobrist_ep[ep_square];
  }

  if (m.ep_capture > 0) {
    board[m.ep_capture] = EMPTY;
    opp[PAWN] ^= square_set(m.ep_capture);
    opp[0] ^= square_set(m.ep_capture);
    pawn_count<O>()--;
    material<O>() -= material_value[PAWN];
    h ^= key_of(O * PAWN, m.ep_capture);
  } else if (m.captured != 0) {
    material<O>() -= material_value[m.captured];
    opp[m.captured] ^= square_set(m.to);
    opp[0] ^= square_set(m.to);
    h ^= key_of(O * m.captured, m.to);
    if (m.captured == PAWN)
      pawn_count<O>()--;
    else
      piece_count<O>()--;
  }

  board[m.to] = p;
  board[m.from] = EMPTY;

  if (m.promotion != 0) {
    board[m.to] = C * m.promotion;
    own[PAWN] ^= square_set(m.to);
    own[m.promotion] ^= square_set(m.to);
    piece_count<C>()++;
    pawn_count<C>()--;
    material<C>() += material_value[m.promotion] - material_value[PAWN];
  } else if (m.castling == CASTLE_KING_SIDE) {
    board[m.to + 1] = EMPTY;
    board[m.to - 1] = C * ROOK;
    const uint64_t rook = square_set(m.to + 1) | square_set(m.to - 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
    h ^= key_of(C * ROOK, m.to + 1) ^ key_of(C * ROOK, m.to - 1);
    castled<C>() = 1;
  } else if (m.castling == CASTLE_QUEEN_SIDE) {
    board[m.to - 2] = EMPTY;
    board[m.to + 1] = C * ROOK;
    const uint64_t rook = square_set(m.to - 2) | square_set(m.to + 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
    h ^= key_of(C * ROOK, m.to - 2) ^ key_of(C * ROOK, m.to + 1);
    castled<C>() = 1;
  }

  h ^= key_of(board[m.to], m.to);
  if (board[m.to] == C * KING) king_sq<C>() = m.to;

  side = O;
  hash_key = h ^ zobrist_side;
}

template <int C>
void unmake(const UndoRec& r) {
  constexpr int O = -C;
  uint64_t* own = men_of<C>();
  uint64_t* opp = men_of<O>();
  const uint64_t from_to = square_set(r.from) | square_set(r.to);
  own[board[r.to] * C] ^= from_to;
  own[0] ^= from_to;
  board[r.from] = board[r.to];
  board[r.to] = EMPTY;

  if (r.ep_capture > 0 && r.captured == PAWN) {
    board[r.ep_capture] = O * PAWN;
    opp[PAWN] ^= square_set(r.ep_capture);
    opp[0] ^= square_set(r.ep_capture);
    pawn_count<O>()++;
    material<O>() += material_value[PAWN];
  } else if (r.captured != 0) {
    board[r.to] = O * r.captured;
    opp[r.captured] ^= square_set(r.to);
    opp[0] ^= square_set(r.to);
    if (r.captured == PAWN)
      pawn_count<O>()++;
    else
      piece_count<O>()++;
    material<O>() += material_value[r.captured];
  }

  square_moves[r.from]--;
  square_moves[r.to]--;

  if (r.castling == CASTLE_KING_SIDE) {
    castled<C>() = 0;
    board[r.to + 1] = C * ROOK;
    board[r.to - 1] = EMPTY;
    const uint64_t rook = square_set(r.to + 1) | square_set(r.to - 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
  } else if (r.castling == CASTLE_QUEEN_SIDE) {
    castled<C>() = 0;
    board[r.to - 2] = C * ROOK;
    board[r.to + 1] = EMPTY;
    const uint64_t rook = square_set(r.to - 2) | square_set(r.to + 1);
    own[ROOK] ^= rook;
    own[0] ^= rook;
  }

  if (r.promotion != 0) {
    board[r.from] = C * PAWN;
    own[r.promotion] ^= square_set(r.from);
    own[PAWN] ^= square_set(r.from);
    pawn_count<C>()++;
    piece_count<C>()--;
    material<C>() += material_value[PAWN] - material_value[r.promotion];
  } else if (board[r.from] == C * KING) {
    king_sq<C>() = r.from;
  }
}

}  // namespace

void make_move(int index) {
  const Move& m = move_list[index];
  if (side == WHITE)
    make<WHITE>(m);
  else
    make<BLACK>(m);
#ifdef ZQ_CHECKS
  verify_position("make_move");
#endif
}

void make_null_move() {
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
}

void unmake_null_move() {
  game_ply--;
  const UndoRec& r = undo_stack[game_ply];
  fifty_clock--;
  side = -side;
  hash_key = r.hash;
  ep_square = r.ep_square;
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
  side = board[r.to] > 0 ? WHITE : BLACK;
  if (side == WHITE)
    unmake<WHITE>(r);
  else
    unmake<BLACK>(r);
#ifdef ZQ_CHECKS
  verify_position("unmake_move");
#endif
}

}  // namespace zq
