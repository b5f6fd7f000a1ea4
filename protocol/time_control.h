// The protocol's clock commands ("level", "time", "otim"), the time-control
// memory they fill, and the time budget of the engine's next move.
#pragma once

namespace zq {

extern int level_mps;              // moves per control as the last "level" gave it
extern int protocol_mps;           // moves per control, raised by level_mps at each control
extern int protocol_increment_ms;  // increment of the last "level", milliseconds
extern int opponent_time_ms;       // opponent's clock from the last "otim", milliseconds
extern int protocol_move_time_ms;  // move time of the last "st" in ms; 0 after a "level"
extern int protocol_hard_ms;       // strong style: hard limit of the budget of the last "time"; 0 under "st"
extern int debug_budget;           // 1 with --debug-budget: each move's budget is printed before its search

// Zeroes the time-control memory (entry to the protocol loop).
void reset_time_control();

// Skips blanks at *text, reads a signed decimal integer and leaves *text
// behind the whole blank-delimited field. A field without leading digits, or
// no field at all, reads as 0; values beyond the int range are clamped.
int protocol_number(const char** text);

// "level MPS BASE INC": BASE as minutes ("5") or minutes:seconds ("5:30"),
// INC in seconds, possibly fractional ("0.5"). Sets level_mps, protocol_mps
// and protocol_increment_ms; the base time is read past but not used.
void protocol_level(const char* line);
// "time N": the engine's clock in centiseconds; computes time_limit_ms
// (and, under a moves-per-control level, moves_to_go) from it.
void protocol_time(const char* line);
// "otim N": the opponent's clock in centiseconds; sets opponent_time_ms.
void protocol_otim(const char* line);

}  // namespace zq
