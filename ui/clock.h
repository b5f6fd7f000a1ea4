// The protocol's time-control memory and the search's input poll.
#pragma once

#include <cstdint>

namespace zq {

extern int level_mps;              // moves per control as the last "level" gave it
extern int protocol_mps;           // moves per control, raised by level_mps at each control
extern int protocol_increment_ms;  // increment of the last "level", milliseconds
extern int own_time_cs;            // engine's clock from the last "time", centiseconds
extern int opponent_time_ms;       // opponent's clock from the last "otim", milliseconds

// Zeroes the time-control memory (entry to the protocol loop).
void reset_time_control();
// 1 when the running search must stop (time spent, or input demands it).
int poll_interrupt();

}  // namespace zq
