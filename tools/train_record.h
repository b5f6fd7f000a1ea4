// The binary training record of the self-play generator: one kept position
// in 32 bytes, little-endian, for the network's trainer
// (scripts/train_net.py reads the same layout).
//
//   bytes  0..7   occupied squares, bit 8 * rank + file (a1 = bit 0, h8 = 63)
//   bytes  8..23  the men on those squares in rising square order, 4 bits
//                 each, the first in the low half of byte 8: 1..6 White's
//                 pawn, knight, bishop, rook, queen, king, 9..14 Black's
//                 (8 + kind); the halves past the last man are 0
//   byte  24      bit 0: Black to move; bits 1..4 the castling rights
//                 White king side, White queen side, Black king side,
//                 Black queen side
//   byte  25      en-passant file 1..8 (a..h) when a pawn can take en
//                 passant, else 0
//   bytes 26..27  int16: the score of the search that chose the move, in
//                 centipawns for the side to move
//   byte  28      int8: the game's result for the side to move: 1 won,
//                 0 drawn, -1 lost
//   byte  29      the fifty-move count (half-moves), at most 255
//   bytes 30..31  uint16: the ply (half-moves since the initial position)
#pragma once

namespace zq {

constexpr int TRAIN_RECORD_SIZE = 32;

// Packs the current position, the search's score and the ply into out;
// the result byte is left 0 (see set_record_result).
void pack_train_record(int score, unsigned char* out);

// Sets a packed record's result from the game's result for White (1, 0.5
// or 0), turned to the view of the record's side to move.
void set_record_result(unsigned char* record, double white_result);

}  // namespace zq
