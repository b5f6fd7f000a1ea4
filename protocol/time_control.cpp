#include "protocol/time_control.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "core/game_settings.h"
#include "core/position.h"
#include "core/style.h"
#include "search/time_budget.h"
#include "protocol/words.h"

namespace zq {

int level_mps = 0;
int protocol_mps = 0;
int protocol_increment_ms = 0;
int opponent_time_ms = 0;
int protocol_move_time_ms = 0;
int protocol_hard_ms = 0;
int debug_budget = 0;

void reset_time_control() {
  level_mps = protocol_mps = protocol_increment_ms = opponent_time_ms = protocol_move_time_ms = protocol_hard_ms = 0;
}

namespace {

constexpr int MAX_CLOCK_CS = 200000000;  // larger clock readings are clamped (x 10 must fit)
constexpr int MAX_INCREMENT_S = 1000000;  // larger increments are clamped (x 1000 must fit)

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The command line behind its first word.
const char* arguments_of(const char* line) { return skip_word(line); }

// An increment field in seconds, whole ("5") or fractional ("0.5", "2.25"),
// as milliseconds; digits beyond the third decimal are ignored. Negative or
// unreadable: 0.
int increment_field_ms(const char** text) {
  const char* p = skip_blanks(*text);
  const char* const end = skip_word(p);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int whole = 0;
  bool any_digit = false;
  for (; is_digit(*p); p++) {
    any_digit = true;
    if (whole < 1000000) whole = whole * 10 + (*p - '0');
  }
  int fraction = 0;
  if (*p == '.') {
    int scale = 100;
    for (p++; is_digit(*p); p++) {
      any_digit = true;
      fraction += (*p - '0') * scale;
      scale /= 10;
    }
  }
  *text = end;
  if (!any_digit || negative) return 0;
  if (whole > MAX_INCREMENT_S) whole = MAX_INCREMENT_S;
  return whole * 1000 + fraction;
}

}  // namespace

int protocol_number(const char** text) {
  const char* p = skip_blanks(*text);
  char* digits_end = nullptr;
  long value = std::strtol(p, &digits_end, 10);
  if (digits_end == p) value = 0;
  *text = skip_word(p);
  if (value > INT_MAX) return INT_MAX;
  if (value < -INT_MAX) return -INT_MAX;
  return static_cast<int>(value);
}

void protocol_level(const char* line) {
  const char* p = arguments_of(line);
  int mps = protocol_number(&p);
  if (mps < 0) mps = 0;
  // The base time, "5" or "5:30", is one field; it is not used.
  p = skip_word(p);
  protocol_increment_ms = increment_field_ms(&p);
  protocol_move_time_ms = 0;
  level_mps = mps;
  protocol_mps = mps;
}

void protocol_otim(const char* line) {
  const char* p = arguments_of(line);
  int n = protocol_number(&p);
  if (n > MAX_CLOCK_CS) n = MAX_CLOCK_CS;
  if (n < -MAX_CLOCK_CS) n = -MAX_CLOCK_CS;
  opponent_time_ms = n * 10;
}

void protocol_time(const char* line) {
  const char* p = arguments_of(line);
  int n = protocol_number(&p);
  if (n > MAX_CLOCK_CS) n = MAX_CLOCK_CS;
  if (n < -MAX_CLOCK_CS) n = -MAX_CLOCK_CS;
  const ClockState clock{n * 10, opponent_time_ms, protocol_increment_ms, level_mps, protocol_mps, game_ply, engine_side};
  if (play_style == Style::strong && protocol_move_time_ms > 0) {
    // "st": the move time is spent whole, but never more than the clock holds.
    time_limit_ms = n > 0 && n * 10 < protocol_move_time_ms ? n * 10 : protocol_move_time_ms;
    protocol_hard_ms = 0;
    return;
  }
  const TimeBudget b = play_style == Style::strong ? strong_time_budget(clock) : time_budget(clock);
  protocol_mps = b.control_end;
  if (b.counts_moves) moves_to_go = b.moves_to_go;
  time_limit_ms = b.limit_ms;
  protocol_hard_ms = b.hard_ms;
}

}  // namespace zq
