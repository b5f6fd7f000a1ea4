// The position checker run after every make and unmake in checked builds:
// everything kept incrementally is recounted from the board.
#include <cstdio>
#include <cstdlib>

#include "core/init.h"
#include "core/position.h"

namespace zq {

// Recounts from the board what make and unmake keep step by step, and aborts when the two
// disagree. One walk over all 120 squares checks the border, the codes, the king squares and the
// tallies. Then compute_men and compute_hash_key rebuild the sets and the key in the globals
// themselves, so the kept values are saved before and put back after. Each failed test overwrites
// fault, so the report names the last one found.
void verify_position(const char* where) {
  int wp = 0, bp = 0, wn = 0, bn = 0, wm = 0, bm = 0, wk = 0, bk = 0;
  const char* fault = nullptr;
  for (int sq = 0; sq < 120; sq++) {
    int code = board[sq];
    bool playing = on_board(sq);
    if (!playing) {
      if (code != OFFBOARD) fault = "border square overwritten";
      continue;
    }
    if (code == OFFBOARD || code < -KING || code > KING) {
      fault = "bad piece code";
      continue;
    }
    int kind = code < 0 ? -code : code;
    // Kings are counted apart because the piece and material tallies leave them out.
    if (code == KING) { wk++; if (sq != white_king_sq) fault = "white king square"; }
    else if (code == -KING) { bk++; if (sq != black_king_sq) fault = "black king square"; }
    else if (code > 0) { wm += material_value[kind]; if (kind == PAWN) wp++; else wn++; }
    else if (code < 0) { bm += material_value[kind]; if (kind == PAWN) bp++; else bn++; }
  }
  if (wk != 1 || bk != 1) fault = "king count";
  if (wp != white_pawns || bp != black_pawns) fault = "pawn tally";
  if (wn != white_pieces || bn != black_pieces) fault = "piece tally";
  if (wm != white_material || bm != black_material) fault = "material tally";
  if (wp + wn + wk > 16 || bp + bn + bk > 16) fault = "more than 16 men of one colour";
  if (side != WHITE && side != BLACK) fault = "side";
  uint64_t saved_men[2][7];
  for (int c = 0; c < 2; c++)
    for (int k = 0; k < 7; k++) saved_men[c][k] = men[c][k];
  compute_men();
  for (int c = 0; c < 2; c++)
    for (int k = 0; k < 7; k++)
      if (saved_men[c][k] != men[c][k]) fault = "men sets";
  for (int c = 0; c < 2; c++)
    for (int k = 0; k < 7; k++) men[c][k] = saved_men[c][k];
  uint64_t saved = hash_key;
  compute_hash_key();
  if (saved != hash_key) fault = "hash key";
  hash_key = saved;
  // The upper bound itself is allowed: after 2048 made moves slots 0 to 2047 are full and
  // game_ply, the next free slot, is 2048.
  if (game_ply < 0 || game_ply > GAME_HISTORY_SIZE) fault = "game_ply out of range";
  if (fault) {
    std::fprintf(stderr, "position check failed after %s: %s\n", where, fault);
    std::abort();
  }
}

}  // namespace zq
