// Definitions of the game-state globals declared in position.h.
#include "core/position.h"

namespace zq {

__thread int board[120];
__thread int side = WHITE;
__thread int white_king_sq = E1;
__thread int black_king_sq = E8;
__thread int ep_square = 0;
__thread int fifty_clock = 0;
__thread int game_ply = 0;
__thread int ply = 0;
__thread int square_moves[99];
__thread unsigned char white_castled = 0;
__thread unsigned char black_castled = 0;
__thread int white_pawns = 8;
__thread int black_pawns = 8;
__thread int white_pieces = 7;
__thread int black_pieces = 7;
__thread int white_material = START_MATERIAL;
__thread int black_material = START_MATERIAL;
__thread uint64_t hash_key = 0;
__thread uint64_t men[2][7];
__thread int chess960 = 0;
__thread int castle_rook[2][2];

__thread Move move_list[MOVE_LIST_SIZE + MOVE_LIST_SLACK];
__thread int move_start[MAX_PLY + 1];
__thread int move_top = 0;
__thread UndoRec undo_stack[GAME_HISTORY_SIZE];

int max_depth = 60;
int time_limit_ms = 20000;
int moves_to_go = 20;
int engine_side = BLACK;
int test_mode = 0;
int analyze_mode = 0;
int ponder_enabled = 0;
int force_mode = 0;
int pondering = 0;
int chess960_game = 0;

void compute_men() {
  for (auto& colour : men)
    for (uint64_t& set : colour) set = 0;
  for (int sq = 21; sq <= 98; sq++) {
    const int code = board[sq];
    if (code == EMPTY || code == OFFBOARD) continue;
    uint64_t* own = men[code > 0 ? 0 : 1];
    own[code > 0 ? code : -code] |= square_set(sq);
    own[0] |= square_set(sq);
  }
}

const char* square_name(int sq) {
  static char names[2][3];
  static int turn = 0;
  char* s = names[turn];
  turn ^= 1;
  if (!on_board(sq)) {
    s[0] = '-';
    s[1] = '-';
  } else {
    s[0] = static_cast<char>('a' + sq % 10 - 1);
    s[1] = static_cast<char>('1' + sq / 10 - 2);
  }
  s[2] = 0;
  return s;
}

}  // namespace zq
