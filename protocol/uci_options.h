// The UCI options, one row each: the handshake's "option" lines, the
// "setoption" command and the command line's ranges are all read from the
// table. A new option is one more row.
#pragma once

#include <cstddef>

namespace zq {

constexpr int HASH_DEFAULT_MB = 256;  // the Hash option's default, megabytes
constexpr int HASH_MAX_MB = 4096;     // the largest table the Hash option and --hash accept, megabytes
constexpr int MOVE_OVERHEAD_MAX_MS = 5000;

extern int multipv_lines;     // "MultiPV": lines each iteration reports
extern int move_overhead_ms;  // "Move Overhead": kept off the engine's clock for the transport
extern bool limit_strength;   // "UCI_LimitStrength"
extern int uci_elo;           // "UCI_Elo": the strength when it is limited
extern bool show_wdl;         // "UCI_ShowWDL": "wdl W D L" after the score of every "info" line
extern bool normalize_score;  // "NormalizeScore": the strong style's "score cp" in the model's units

enum class OptionKind { SPIN, CHECK, BUTTON, STRING, COMBO };

// A value that passed its option's test, as the setter receives it.
struct OptionValue {
  long long number;  // SPIN: within the range; CHECK: 1 for true, 0 for false
  const char* text;  // STRING, COMBO: the value without its outer blanks ("" for "<empty>"; COMBO: as listed)
};

struct UciOption {
  const char* name;          // as the GUI shows it; setoption matches it in any case
  OptionKind kind;
  long long default_number;  // SPIN: the default; CHECK: 1 for true
  long long min, max;        // SPIN: the range
  const char* text;          // STRING: the default as printed; COMBO: the values, blank-separated, the default first
  void (*set)(const OptionValue& value);  // runs once every helper has stopped (settle_search)
  bool (*shown)();           // null, or false when this build has no use for the option
};

// Row makers, so that each row of the table reads as its option line does.
constexpr UciOption spin_option(const char* name, long long def, long long min, long long max,
                                void (*set)(const OptionValue&), bool (*shown)() = nullptr) {
  return UciOption{name, OptionKind::SPIN, def, min, max, nullptr, set, shown};
}
constexpr UciOption check_option(const char* name, bool def, void (*set)(const OptionValue&)) {
  return UciOption{name, OptionKind::CHECK, def ? 1 : 0, 0, 0, nullptr, set, nullptr};
}
constexpr UciOption button_option(const char* name, void (*set)(const OptionValue&)) {
  return UciOption{name, OptionKind::BUTTON, 0, 0, 0, nullptr, set, nullptr};
}
constexpr UciOption string_option(const char* name, void (*set)(const OptionValue&), bool (*shown)() = nullptr) {
  return UciOption{name, OptionKind::STRING, 0, 0, 0, "<empty>", set, shown};
}
constexpr UciOption combo_option(const char* name, const char* values, void (*set)(const OptionValue&)) {
  return UciOption{name, OptionKind::COMBO, 0, 0, 0, values, set, nullptr};
}

// The row of the option named name (exactly as the table spells it), or
// null.
const UciOption* uci_option(const char* name);

// The handshake: "id" lines, an "option" line per row in the table's order,
// "uciok".
void print_uci_options();
// "setoption name <id> [value <x>]" behind its first word: the row's setter
// with the value, once no helper searches, or an "info string" that says
// what was refused (the option then keeps its value).
void set_uci_option(const char* args);

}  // namespace zq
