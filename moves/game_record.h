// The game record: the positions played before the current one (undo_stack
// up to game_ply), the moves the interfaces play on it and take back, and
// its repetition test. Between two of these the record's position is the
// root of the next search: ply is 0.
#pragma once

namespace zq {

// Plays move_list[slot], a move of the record's position generated at ply
// 0, on the record. No legality test.
void play_on_record(int slot);
// Takes back up to count half-moves, as many as the record holds; returns
// how many were taken back.
int take_back_moves(int count);
// Forgets the oldest moves of the record so that it holds the last keep of
// them: they can no longer be taken back, and a repetition test finds
// nothing before them (none does, while keep covers fifty_clock).
void forget_oldest_moves(int keep);
// The side to move becomes colour; when it changes, the key follows and an
// en-passant square (usable only by the other side) is dropped.
void set_side_to_move(int colour);

// 1 when the current position occurred before since the last capture or
// pawn move.
int is_repetition();

}  // namespace zq
