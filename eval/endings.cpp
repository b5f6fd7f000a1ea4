// Dedicated scorers for elementary endings: a bare king, one piece each,
// the single-pawn endings and king and pawn against king.
#include "core/init.h"
#include "core/position.h"
#include "core/ray_sets.h"
#include "eval/endgame.h"
#include "eval/ending_material.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "eval/weights.h"

namespace zq {

namespace {

// First square, scanning upward from a1, that holds code; 0 when none.
int find_man(int code) {
  for (int i = 0; i < 64; i++)
    if (board[board_squares[i]] == code) return board_squares[i];
  return 0;
}

// First square holding a man of either colour of the given kind.
int find_kind(int kind) {
  for (int i = 0; i < 64; i++) {
    const int code = board[board_squares[i]];
    if (code == kind || code == -kind) return board_squares[i];
  }
  return 0;
}

inline int rel_rank(int colour, int sq) { return colour == WHITE ? square_rank[sq] : 9 - square_rank[sq]; }
inline int promotion_of(int colour, int sq) {
  return colour == WHITE ? white_promotion_square[sq] : black_promotion_square[sq];
}
inline int king_of(int colour) { return colour == WHITE ? white_king_sq : black_king_sq; }
inline int dist(int a, int b) { return square_distance[a][b]; }
// s from the stronger side's view turned into the side to move's.
inline int for_mover(int stronger, int s) { return side == stronger ? s : -s; }

// The men of a single-pawn ending: the pawn, its promotion square and
// relative rank, and the kings of the side with the pawn (A) and the other (D).
struct PawnEnding {
  int pawn_colour, p, q, rr, a, d;
};

PawnEnding pawn_ending() {
  PawnEnding e{};
  e.p = find_kind(PAWN);
  e.pawn_colour = board[e.p] > 0 ? WHITE : BLACK;
  e.q = promotion_of(e.pawn_colour, e.p);
  e.rr = rel_rank(e.pawn_colour, e.p);
  e.a = king_of(e.pawn_colour);
  e.d = king_of(-e.pawn_colour);
  return e;
}

}  // namespace

int bare_king_scorer() {
  const int stronger = white_material > black_material ? WHITE : BLACK;
  const int w = king_of(stronger), l = king_of(-stronger);
  int s;
  if (white_material + black_material == BISHOP_AND_KNIGHT) {
    const int b = find_man(stronger * BISHOP);
    const int* table = dark_square[b] ? weights.kbnk_dark_table : weights.kbnk_light_table;
    s = weights.kbnk_score[0] - weights.kbnk_score[1] * dist(w, l) - table[l];
  } else {
    s = weights.bare_king_score[0] - weights.bare_king_score[1] * dist(w, l) - weights.bare_king_table[l];
  }
  return store_eval(for_mover(stronger, s));
}

int one_piece_each_scorer() {
  if (white_material == black_material) {
    const int mine = side == WHITE ? white_king_sq : black_king_sq;
    const int theirs = side == WHITE ? black_king_sq : white_king_sq;
    return store_eval(weights.bare_king_table[mine] - weights.bare_king_table[theirs]);
  }
  const int stronger = white_material > black_material ? WHITE : BLACK;
  const int strong = stronger == WHITE ? white_material : black_material;
  const int weak = stronger == WHITE ? black_material : white_material;
  const int w = king_of(stronger), l = king_of(-stronger);
  int s = 0;
  if (strong == LONE_QUEEN && weak == LONE_ROOK) {
    s = weights.queen_chase_bonus[dist(w, l)] + weights.queen_rook_score - weights.bare_king_table[l];
  } else if (strong == LONE_ROOK && weak == LONE_BISHOP) {
    const int b = find_kind(BISHOP);
    const int* r = weights.rook_bishop_score;
    int t = weights.bare_king_table[l] + r[1] * dist(w, l) + r[2] * dist(l, b);
    if (dark_square[l] == dark_square[b]) t += r[3];
    s = r[0] - t;
  } else if (strong == LONE_ROOK && weak == LONE_KNIGHT) {
    const int n = find_kind(KNIGHT);
    const int* r = weights.rook_knight_score;
    s = r[0] + r[1] * dist(l, n) - weights.bare_king_table[l] - r[2] * dist(w, l);
  } else if (strong == LONE_QUEEN && (weak == LONE_KNIGHT || weak == LONE_BISHOP)) {
    s = weights.queen_chase_bonus[dist(w, l)] + weights.queen_minor_score - weights.bare_king_table[l];
  }
  return store_eval(for_mover(stronger, s));
}

int bishop_pawn_vs_king_scorer() {
  const PawnEnding e = pawn_ending();
  const int b = find_man(e.pawn_colour * BISHOP);
  const int file = square_file[e.p];
  int s = weights.bishop_pawn_score[0] + weights.bishop_pawn_score[1] * e.rr;
  if ((file == 1 || file == 8) && dark_square[b] != dark_square[e.q] && dist(e.d, e.q) <= 1) s = 0;
  return store_eval(for_mover(e.pawn_colour, s));
}

int queen_vs_pawn_scorer() {
  const PawnEnding e = pawn_ending();
  // The queen's side is the stronger one: its king attacks, the pawn's defends.
  const int stronger = -e.pawn_colour;
  const int attacker = e.d, defender = e.a;
  const int file = square_file[e.p];
  int s = weights.queen_pawn_score[0] - weights.queen_pawn_score[1] * dist(attacker, defender);
  if ((file == 1 || file == 3 || file == 6 || file == 8) && e.rr == 7 && dist(defender, e.p) <= 2) s = 0;
  return store_eval(for_mover(stronger, s));
}

int rook_pawn_vs_rook_scorer() {
  const PawnEnding e = pawn_ending();
  int s;
  if (dist(e.d, e.q) <= 1 && dist(e.a, e.q) > 1)
    s = 0;
  else
    s = weights.queen_chase_bonus[dist(e.p, e.q)] + weights.rook_pawn_score[0] * dist(e.d, e.q) + weights.rook_pawn_score[1];
  return store_eval(for_mover(e.pawn_colour, s));
}

namespace {

// The bishop on b stands on from, or is the first man met on a diagonal
// from it.
bool bishop_sees(int from, int b) {
  if (from == b) return true;
  for (int i = 0; i < 4; i++)
    if (nearest_square(from, ray_dirs[i]) == b) return true;
  return false;
}

}  // namespace

int bishop_pawn_vs_bishop_scorer() {
  const PawnEnding e = pawn_ending();
  const int c = e.pawn_colour, fwd = 10 * c;
  const int ba = find_man(c * BISHOP), bd = find_man(-c * BISHOP);
  int s;
  const bool in_front = square_file[e.d] == square_file[e.p] && (c == WHITE ? e.d > e.p : e.d < e.p);
  if (in_front && dark_square[e.d] != dark_square[ba]) {
    s = 0;
  } else if (dark_square[ba] == dark_square[bd]) {
    const int* r = weights.bishop_pawn_bishop_score;
    s = r[0] * dist(e.d, e.q) + r[1] + r[2] * e.rr - r[0] * dist(e.a, e.q);
    // The defending bishop controls the pawn's way when it sees one of the
    // two squares in front of it.
    bool controls = false;
    for (int t = e.p + fwd, i = 0; i < 2 && on_board(t); t += fwd, i++)
      if (bishop_sees(t, bd)) controls = true;
    if (controls) s -= r[3];
  } else {
    s = 0;
    for (int t = e.p + fwd; t != e.q; t += fwd)
      if (bishop_sees(t, bd)) {
        s = e.rr;
        break;
      }
  }
  return store_eval(for_mover(c, s));
}

bool only_kings_and_one_pawn() {
  int pawns = 0;
  for (int i = 0; i < 64; i++) {
    const int code = board[board_squares[i]];
    if (code == PAWN || code == -PAWN)
      pawns++;
    else if (code != EMPTY && code != KING && code != -KING)
      return false;
  }
  return pawns == 1;
}

int king_pawn_scorer(int to_move) {
  // Defined for the two kings and one pawn only; anything else is no win
  // this scorer can tell.
  if (!only_kings_and_one_pawn()) return 0;
  const PawnEnding e = pawn_ending();
  const int att = e.pawn_colour, fwd = 10 * att;
  const bool att_moves = to_move == att;
  const int rp = e.rr, ra = rel_rank(att, e.a), rd = rel_rank(att, e.d);
  const int w = weights.king_pawn_score[0] + weights.king_pawn_score[1] * rp;
  const int win = att_moves ? w : -w;  // "W / -W"
  const int dpq = dist(e.p, e.q), ddq = dist(e.d, e.q);

  if (att_moves && dpq < ddq) return w;
  if (!att_moves && dpq < ddq - 1) return -w;

  const int file = square_file[e.p];
  if (file == 1 || file == 8) {
    const int da = dist(e.a, e.q);
    const int* r = weights.rook_file_pawn_score;
    const int v = r[0] * rp + r[1] + r[2] * ddq - r[2] * da;
    if (att_moves ? ddq < da : ddq < da - 1) return 0;
    if (ddq <= 2 && rd >= 7) return 0;
    return att_moves ? v : -v;
  }

  const bool opposed = e.d == e.a + 2 * fwd;  // defender two squares straight in front of the attacker
  if (ra == rp + 2) return win;
  if (ra == rp + 1) {
    if (ra == 6) return win;
    if (ra <= 5) return opposed ? (att_moves ? 0 : -w) : win;
    return 0;
  }
  if (ra == rp) {
    const int ex = rd - rp;
    if (att_moves && (ex < 2 || ex > 4)) return w;
    if (!att_moves && (ex < 1 || ex > 5)) return -w;
    if (rp == 6) return opposed ? 0 : (att_moves ? w : 0);
    return 0;
  }
  if (ra == 6 && rp == 7) {
    if (e.d != e.q) return att_moves ? w : 0;
    return att_moves && e.a == e.p - fwd ? w : 0;
  }
  return 0;
}

}  // namespace zq
