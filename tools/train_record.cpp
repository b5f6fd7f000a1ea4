// Packing a position into the trainer's 32-byte record (layout in the
// header).
#include "tools/train_record.h"

#include <cstdint>
#include <cstring>

#include "core/fen.h"
#include "core/position.h"

namespace zq {

void pack_train_record(int score, unsigned char* out) {
  std::memset(out, 0, TRAIN_RECORD_SIZE);
  uint64_t occupied = 0;
  int n = 0;
  for (int b = 0; b < 64; b++) {
    const int code = board[square_bits.square[b]];
    if (code == EMPTY) continue;
    occupied |= uint64_t{1} << b;
    const int nibble = code > 0 ? code : 8 - code;
    out[8 + n / 2] |= static_cast<unsigned char>(nibble << (n % 2 * 4));
    n++;
  }
  for (int i = 0; i < 8; i++) out[i] = static_cast<unsigned char>(occupied >> (8 * i));
  // The castling rights and the en-passant square as the FEN text names
  // them: a right the text keeps, a square only where a pawn can take.
  char fen[FEN_TEXT_SIZE];
  write_fen(fen, 1);
  const char* p = std::strchr(std::strchr(fen, ' ') + 1, ' ') + 1;
  unsigned char flags = side == BLACK ? 1 : 0;
  for (; *p != ' '; p++) {
    if (*p == 'K') flags |= 2;
    if (*p == 'Q') flags |= 4;
    if (*p == 'k') flags |= 8;
    if (*p == 'q') flags |= 16;
  }
  out[24] = flags;
  p++;
  out[25] = *p == '-' ? 0 : static_cast<unsigned char>(*p - 'a' + 1);
  const int clamped = score > 32767 ? 32767 : score < -32767 ? -32767 : score;
  const uint16_t s = static_cast<uint16_t>(static_cast<int16_t>(clamped));
  out[26] = static_cast<unsigned char>(s & 0xFF);
  out[27] = static_cast<unsigned char>(s >> 8);
  out[29] = static_cast<unsigned char>(fifty_clock > 255 ? 255 : fifty_clock);
  const int p16 = game_ply > 65535 ? 65535 : game_ply;
  out[30] = static_cast<unsigned char>(p16 & 0xFF);
  out[31] = static_cast<unsigned char>(p16 >> 8);
}

void set_record_result(unsigned char* record, double white_result) {
  const int white = white_result > 0.75 ? 1 : white_result < 0.25 ? -1 : 0;
  const int mine = record[24] & 1 ? -white : white;
  record[28] = static_cast<unsigned char>(static_cast<signed char>(mine));
}

}  // namespace zq
