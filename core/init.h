// Start-up: the key generator, the Zobrist keys, the square tables built at
// start-up, and the new-game state.
#pragma once

#include <cstdint>

namespace zq {

extern uint64_t zobrist_piece[14][100];  // [piece code + 7][square]: key of that man on that square
extern uint64_t zobrist_side;            // XORed in when White is to move
extern uint64_t zobrist_ep[100];         // [ep_square]: key of the en-passant square
extern int square_distance[100][100];    // [a][b]: king steps between playing squares, 16 to a border square
extern const int flip_square[120];       // [square]: the same file on the mirrored rank
extern const int start_position[120];    // board image of the initial position
extern const int empty_board[120];       // board image with only the border

// The next number of the engine's lagged-Fibonacci generator.
uint64_t rand64();
// Sets hash_key from board, side and ep_square.
void compute_hash_key();
// Draws new keys and sets up the position and the settings of a new game.
void init_game_state();

}  // namespace zq
