// The protocol's clock commands ("level", "time", "otim") and the time budget
// of the engine's next move. The time-control memory they fill is declared in
// ui/clock.h.
#pragma once

namespace zq {

// Skips blanks at *text, reads a signed decimal integer and leaves *text
// behind the whole blank-delimited field. A field without leading digits, or
// no field at all, reads as 0; values beyond the int range are clamped.
int protocol_number(const char** text);

// "level MPS BASE INC": BASE as minutes ("5") or minutes:seconds ("5:30"),
// INC in seconds, possibly fractional ("0.5"). Sets level_mps, protocol_mps
// and protocol_increment_ms; the base time is read past but not used.
void protocol_level(const char* line);
// "time N": the engine's clock in centiseconds; sets own_time_cs and
// computes time_limit_ms (and, under a moves-per-control level, moves_to_go).
void protocol_time(const char* line);
// "otim N": the opponent's clock in centiseconds; sets opponent_time_ms.
void protocol_otim(const char* line);

}  // namespace zq
