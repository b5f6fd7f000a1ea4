// The protocol's time-control memory and the search's input polls.
#pragma once

#include <cstdint>

namespace zq {

extern int level_mps;              // moves per control as the last "level" gave it
extern int protocol_mps;           // moves per control, raised by level_mps at each control
extern int protocol_increment_ms;  // increment of the last "level", milliseconds
extern int own_time_cs;            // engine's clock from the last "time", centiseconds
extern int opponent_time_ms;       // opponent's clock from the last "otim", milliseconds
extern int protocol_move_time_ms;  // move time of the last "st" in ms; 0 after a "level"
extern int debug_budget;           // 1 with --debug-budget: each move's budget is printed before its search

// Zeroes the time-control memory (entry to the protocol loop).
void reset_time_control();
// The console's input poll: a key pressed before the deadline stops the
// search.
int console_poll(bool before_deadline);
// The CECP input poll: before the deadline a waiting line is read ("?" and
// "exit" stop, the rest is dropped) or, pondering, left to the loop and
// stops; past it, only a ponder search stops at a waiting line.
int cecp_poll(bool before_deadline);

}  // namespace zq
