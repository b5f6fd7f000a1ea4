// The option table and the two commands that read it.
#include "protocol/uci_options.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/game_settings.h"
#include "core/position.h"
#include "core/style.h"
#include "eval/eval_cache.h"
#include "knowledge/opening_book.h"
#include "knowledge/tablebase.h"
#include "search/root_lines.h"
#include "search/start_up.h"
#include "search/threads.h"
#include "search/tt.h"
#include "protocol/knowledge_files.h"
#include "protocol/words.h"

namespace zq {

// These start at the defaults their rows below print. No setter runs until a setoption arrives, so
// a default changed in one place must change in the other.
int multipv_lines = 1;
int move_overhead_ms = 0;
bool limit_strength = false;
int uci_elo = STRENGTH_ELO_MIN;
bool show_wdl = false;
bool normalize_score = false;

namespace {

constexpr size_t VALUE_SIZE = 16384;  // a folder list may be long

// The megabytes become a count of entries: 256 gives 268435456 bytes, divided by the size of one
// TTEntry. A failed resize is reported, since the setter has no result to return.
void set_hash(const OptionValue& v) {
  if (!resize_tt(static_cast<uint64_t>(v.number) * 1024 * 1024 / sizeof(TTEntry))) {
    std::printf("info string Hash %lld MB: not enough memory, the table keeps its size\n", v.number);
    std::fflush(stdout);
  }
}

void clear_hash(const OptionValue&) {
  tt_dirty = eval_cache_dirty = true;
  clear_hash_tables();
}

// The shown test of both Gaviota rows: when it is false they are neither printed in the handshake
// nor accepted by setoption.
bool tables_built_in() { return tablebases_built_in(); }

// The handshake prints the rows in this order. The lambdas capture nothing, as a row holds a plain
// function pointer; what they change is therefore a global or reached through a call.
const UciOption options[] = {
    spin_option("Hash", HASH_DEFAULT_MB, 1, HASH_MAX_MB, set_hash),
    spin_option("Threads", 1, 1, MAX_THREADS, [](const OptionValue& v) { set_threads(static_cast<int>(v.number)); }),
    // The GUI decides when to ponder: nothing to keep.
    check_option("Ponder", false, nullptr),
    button_option("Clear Hash", clear_hash),
    spin_option("MultiPV", 1, 1, MAX_LINES, [](const OptionValue& v) { multipv_lines = static_cast<int>(v.number); }),
    spin_option("Move Overhead", 0, 0, MOVE_OVERHEAD_MAX_MS,
                [](const OptionValue& v) { move_overhead_ms = static_cast<int>(v.number); }),
    check_option("UCI_LimitStrength", false,
                 [](const OptionValue& v) {
                   limit_strength = v.number == 1;
                   // The style is settled with 0 when strength is not limited. UCI_Elo is stored
                   // either way, so the two options may come in either order: 1800 sent first, if
                   // in range, is kept and applied once the limit is turned on.
                   settle_style(limit_strength ? uci_elo : 0);
                 }),
    spin_option("UCI_Elo", STRENGTH_ELO_MIN, STRENGTH_ELO_MIN, STRENGTH_ELO_MAX,
                [](const OptionValue& v) {
                  uci_elo = static_cast<int>(v.number);
                  settle_style(limit_strength ? uci_elo : 0);
                }),
    check_option("OwnBook", true, [](const OptionValue& v) { own_book = static_cast<int>(v.number); }),
    string_option("BookFile", [](const OptionValue& v) { set_book_file(v.text); }),
    check_option("UCI_AnalyseMode", false, [](const OptionValue& v) { book_for_analysis = static_cast<int>(v.number); }),
    check_option("UCI_ShowWDL", false, [](const OptionValue& v) { show_wdl = v.number == 1; }),
    check_option("NormalizeScore", false, [](const OptionValue& v) { normalize_score = v.number == 1; }),
    check_option("UCI_Chess960", false,
                 [](const OptionValue& v) { chess960_game = v.number ? CHESS960_ON : CHESS960_OFF; }),
    combo_option("Style", "classic strong", [](const OptionValue& v) {
      // The text is a word of this row's own list, because read_value hands over the listed
      // spelling: "STRONG" arrives as "strong". The style is then settled again under the strength
      // limit in force.
      parse_style(v.text, &chosen_style);
      settle_style(limit_strength ? uci_elo : 0);
    }),
    string_option("WeightsFile", [](const OptionValue& v) { set_weights_file(v.text); }),
    // The strong style's net; "<embedded>" (or empty) for the one built in.
    UciOption{"EvalFile", OptionKind::STRING, 0, 0, 0, "<embedded>", [](const OptionValue& v) { set_eval_file(v.text); },
              nullptr},
    string_option("GaviotaTbPath", [](const OptionValue& v) { set_tablebase_paths(v.text); }, tables_built_in),
    spin_option("GaviotaTbCache", TABLEBASE_CACHE_DEFAULT_MB, 1, TABLEBASE_CACHE_MAX_MB,
                [](const OptionValue& v) { set_tablebase_cache(static_cast<int>(v.number)); }, tables_built_in),
};

bool shown(const UciOption& o) { return !o.shown || o.shown(); }

// The flush matters when stdout is a pipe: the line would otherwise wait in the buffer while the
// GUI waits for it.
void say(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The k-th word (from 0) of a blank-separated list into word; false past
// the last.
bool list_word(const char* list, int k, char* word, size_t size) {
  const char* p = list;
  // Each turn overwrites word, so it ends as the k-th one. With "classic strong", k = 1 leaves
  // "strong" and k = 2 returns false.
  for (int i = 0; next_word(&p, word, size); i++)
    if (i == k) return true;
  return false;
}

// Nothing is flushed here: the "uciok" that print_uci_options says last sends these lines out.
void print_option(const UciOption& o) {
  std::printf("option name %s type ", o.name);
  switch (o.kind) {
    case OptionKind::SPIN:
      std::printf("spin default %lld min %lld max %lld\n", o.default_number, o.min, o.max);
      break;
    case OptionKind::CHECK:
      std::printf("check default %s\n", o.default_number ? "true" : "false");
      break;
    case OptionKind::BUTTON:
      std::printf("button\n");
      break;
    case OptionKind::STRING:
      std::printf("string default %s\n", o.text);
      break;
    // The first listed value is the default and is repeated among the choices: "combo default
    // classic var classic var strong".
    case OptionKind::COMBO: {
      char word[64];
      list_word(o.text, 0, word, sizeof word);
      std::printf("combo default %s", word);
      for (int k = 0; list_word(o.text, k, word, sizeof word); k++) std::printf(" var %s", word);
      std::printf("\n");
      break;
    }
  }
}

// The value of a text option: the rest of the line without its outer
// blanks; "<empty>" (as GUIs send the default) means none.
const char* text_value(const char* v) {
  // The result points into this one buffer and holds only until the next call; longer values are
  // cut to VALUE_SIZE - 1 characters.
  static char text[VALUE_SIZE];
  v = skip_blanks(v);
  std::snprintf(text, sizeof text, "%s", v);
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n'))
    text[--n] = 0;
  if (is_word(text, "<empty>")) text[0] = 0;
  return text;
}

// The value v of option o as its kind reads it into *out; false after an
// "info string" that says what was refused.
bool read_value(const UciOption& o, const char* v, OptionValue* out) {
  // Both fields are set for every kind, so a setter never meets a null text or an unset number.
  out->number = 0;
  out->text = "";
  switch (o.kind) {
    case OptionKind::BUTTON:
      return true;
    case OptionKind::STRING:
      out->text = text_value(v);
      return true;
    case OptionKind::SPIN: {
      const char* p = v;
      const long long n = read_count(&p);
      // read_count answers -1 for anything that is no count, hence the test for n >= 0 apart from
      // the range. Nothing but blanks may follow the number: "64 MB" is refused.
      if (n >= 0 && !*skip_blanks(p) && n >= o.min && n <= o.max) {
        out->number = n;
        return true;
      }
      std::printf("info string %s: value \"%s\" refused, a whole number from %lld to %lld is needed\n", o.name,
                  skip_blanks(v), o.min, o.max);
      std::fflush(stdout);
      return false;
    }
    case OptionKind::CHECK: {
      // Longer words are cut to 15 characters, which still cannot equal "true" or "false", so they
      // are refused.
      char word[16];
      const char* p = v;
      next_word(&p, word, sizeof word);
      lower_case(word);
      const bool rest_blank = !*skip_blanks(p);
      if (rest_blank && (is_word(word, "true") || is_word(word, "false"))) {
        out->number = is_word(word, "true") ? 1 : 0;
        return true;
      }
      std::printf("info string %s: value \"%s\" refused, true or false is needed\n", o.name, skip_blanks(v));
      std::fflush(stdout);
      return false;
    }
    case OptionKind::COMBO: {
      const char* text = text_value(v);
      // Static because out->text points to it after the return; it carries the table's spelling,
      // not the GUI's.
      static char word[64];
      for (int k = 0; list_word(o.text, k, word, sizeof word); k++)
        if (!strcasecmp(word, text)) {
          out->text = word;
          return true;
        }
      // "a or b", "a, b or c": the values the option takes.
      std::printf("info string %s: value \"%s\" refused, ", o.name, text);
      int count = 0;
      while (list_word(o.text, count, word, sizeof word)) count++;
      for (int k = 0; k < count; k++) {
        list_word(o.text, k, word, sizeof word);
        std::printf("%s%s", k == 0 ? "" : k == count - 1 ? " or " : ", ", word);
      }
      std::printf(" is needed\n");
      std::fflush(stdout);
      return false;
    }
  }
  return false;
}

}  // namespace

// Unlike the handshake and setoption, this finds hidden rows too.
const UciOption* uci_option(const char* name) {
  for (const UciOption& o : options)
    if (is_word(o.name, name)) return &o;
  return nullptr;
}

void print_uci_options() {
  say("id name Zanquira II 2023");
  say("id author the Zanquira II developers");
  for (const UciOption& o : options)
    if (shown(o)) print_option(o);
  say("uciok");
}

void set_uci_option(const char* args) {
  // The id may hold blanks: it runs up to the word "value".
  const char* name = std::strstr(args, "name");
  if (!name) {
    say("info string setoption without a name");
    return;
  }
  name = skip_blanks(name + 4);
  // The search starts behind "name": for "name Hash value 64" the id is "Hash" and the value text
  // " 64", whose blank the readers skip.
  const char* value = std::strstr(name, " value");
  char id[64];
  size_t n = static_cast<size_t>(value ? value - name : static_cast<long>(std::strlen(name)));
  // An id cut to 63 characters is longer than every name in the table, so it ends as unknown.
  if (n >= sizeof id) n = sizeof id - 1;
  std::memcpy(id, name, n);
  id[n] = 0;
  while (n > 0 && is_blank(id[n - 1])) id[--n] = 0;
  lower_case(id);
  // Without "value" the text is empty: a button ignores that, a string option takes it as none,
  // and numbers, checks and combos refuse it.
  const char* v = value ? value + 6 : "";
  for (const UciOption& o : options) {
    // A hidden row is passed over, so its name is answered as an unknown option.
    if (strcasecmp(o.name, id) || !shown(o)) continue;
    OptionValue read;
    // A row without a setter, such as Ponder, still has its value checked, but then returns
    // without settling the search.
    if (!read_value(o, v, &read) || !o.set) return;
    // Every row's setter runs with no helper searching: whatever it
    // changes, no search reads it meanwhile.
    settle_search();
    o.set(read);
    return;
  }
  std::printf("info string unknown option: %s\n", id);
  std::fflush(stdout);
}

}  // namespace zq
