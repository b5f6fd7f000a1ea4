// Definitions of the game-state globals declared in position.h, their copy
// as one value and the start of a game. The position globals start at zero:
// init_game_state sets up the main thread's, a helper thread takes its
// position from the main thread.
#include "core/position.h"

#include <cstring>

#include "core/init.h"

namespace zq {

// Holds the position, the move stack and the undo records once per thread, and the settings once
// for the whole process. setup_start_position writes the board and the counters first, then
// derives hash_key and men through compute_hash_key and compute_men. save_position and
// restore_position copy those derived values along with the rest, so a restored position needs no
// recount. The move stack stays outside that copy.
__thread int board[120];
__thread int side;
__thread int white_king_sq;
__thread int black_king_sq;
__thread int ep_square;
__thread int fifty_clock;
__thread int game_ply;
__thread int ply;
__thread int square_moves[99];
__thread unsigned char white_castled;
__thread unsigned char black_castled;
__thread int white_pawns;
__thread int black_pawns;
__thread int white_pieces;
__thread int black_pieces;
__thread int white_material;
__thread int black_material;
__thread uint64_t hash_key;
__thread uint64_t men[2][7];
__thread int chess960 = 0;
__thread int castle_rook[2][2];

__thread Move move_list[MOVE_LIST_SIZE + MOVE_LIST_SLACK];
__thread int move_start[MAX_PLY + 1];
__thread int move_top = 0;
__thread UndoRec undo_stack[GAME_HISTORY_SIZE];

int max_depth = DEEPEST_ITERATION;
int time_limit_ms = 20000;
int moves_to_go = 20;
int engine_side = BLACK;
int test_mode = 0;
int analyze_mode = 0;
int ponder_enabled = 0;
int force_mode = 0;
int pondering = 0;
int chess960_game = 0;

void save_position(PositionState* s) {
  std::memcpy(s->board, board, sizeof board);
  s->side = side;
  s->white_king_sq = white_king_sq;
  s->black_king_sq = black_king_sq;
  s->ep_square = ep_square;
  s->fifty_clock = fifty_clock;
  s->game_ply = game_ply;
  s->ply = ply;
  std::memcpy(s->square_moves, square_moves, sizeof square_moves);
  s->white_castled = white_castled;
  s->black_castled = black_castled;
  s->white_pawns = white_pawns;
  s->black_pawns = black_pawns;
  s->white_pieces = white_pieces;
  s->black_pieces = black_pieces;
  s->white_material = white_material;
  s->black_material = black_material;
  s->hash_key = hash_key;
  s->chess960 = chess960;
  std::memcpy(s->castle_rook, castle_rook, sizeof castle_rook);
  std::memcpy(s->men, men, sizeof men);
}

// Only the calling thread's globals change; move_list, move_start, move_top and undo_stack keep
// what they held.
void restore_position(const PositionState& s) {
  std::memcpy(board, s.board, sizeof board);
  side = s.side;
  white_king_sq = s.white_king_sq;
  black_king_sq = s.black_king_sq;
  ep_square = s.ep_square;
  fifty_clock = s.fifty_clock;
  game_ply = s.game_ply;
  ply = s.ply;
  std::memcpy(square_moves, s.square_moves, sizeof square_moves);
  white_castled = s.white_castled;
  black_castled = s.black_castled;
  white_pawns = s.white_pawns;
  black_pawns = s.black_pawns;
  white_pieces = s.white_pieces;
  black_pieces = s.black_pieces;
  white_material = s.white_material;
  black_material = s.black_material;
  hash_key = s.hash_key;
  chess960 = s.chess960;
  std::memcpy(castle_rook, s.castle_rook, sizeof castle_rook);
  std::memcpy(men, s.men, sizeof men);
}

void setup_start_position() {
  std::memcpy(board, start_position, sizeof board);
  for (int s = 21; s <= 98; s++) square_moves[s] = 0;
  white_king_sq = E1;
  black_king_sq = E8;
  white_castled = black_castled = 0;
  // chess960_game is the shared setting; the comparison turns it into this thread's own 0 or 1.
  chess960 = chess960_game == CHESS960_ON;
  castle_rook[0][0] = H1;
  castle_rook[0][1] = A1;
  castle_rook[1][0] = H8;
  castle_rook[1][1] = A8;
  side = WHITE;
  ep_square = 0;
  fifty_clock = game_ply = ply = 0;
  move_start[0] = 0;
  move_top = 0;
  white_pawns = black_pawns = 8;
  white_pieces = black_pieces = 7;
  white_material = black_material = START_MATERIAL;
  // Both calls read the finished board, and the key also reads side and ep_square, so they come
  // last.
  compute_hash_key();
  compute_men();
}

void compute_men() {
  // The scan below only adds bits, so the old ones have to be cleared first.
  for (auto& colour : men)
    for (uint64_t& set : colour) set = 0;
  for (int sq = 21; sq <= 98; sq++) {
    const int code = board[sq];
    // OFFBOARD must be skipped as well as EMPTY: 100 would index past the seven sets, and a border
    // square has no bit.
    if (code == EMPTY || code == OFFBOARD) continue;
    uint64_t* own = men[code > 0 ? 0 : 1];
    // A white knight on b1 (22) sets bit 1 in men[0][2] and, on the next line, in men[0][0].
    own[code > 0 ? code : -code] |= square_set(sq);
    own[0] |= square_set(sq);
  }
}

// Switching buffers lets one expression hold two names, such as a move's from and to; a third call
// overwrites the first name.
const char* square_name(int sq) {
  static char names[2][3];
  static int turn = 0;
  char* s = names[turn];
  turn ^= 1;
  if (!on_board(sq)) {
    s[0] = '-';
    s[1] = '-';
  } else {
    // For e4 = 55, 55 % 10 = 5 gives 'e' and 55 / 10 = 5 gives '4'.
    s[0] = static_cast<char>('a' + sq % 10 - 1);
    s[1] = static_cast<char>('1' + sq / 10 - 2);
  }
  s[2] = 0;
  return s;
}

}  // namespace zq
