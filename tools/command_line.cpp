#include "tools/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/refusals.h"

namespace zq {

namespace {

constexpr int BAD_ARGUMENT = 2;  // exit status of a refused argument

// The whole number of text within [low, high]: digits only after an
// optional sign, nothing after them.
bool whole_number(const char* text, long long low, long long high, long long* value) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end || errno || v < low || v > high) return false;
  *value = v;
  return true;
}

int refuse(const CommandWord& w, const char* argument, const char* value) {
  char needed[128];
  if (w.number)
    std::snprintf(needed, sizeof needed, w.needed, w.low, w.high);
  else
    std::snprintf(needed, sizeof needed, "%s", w.needed);
  if (!value) return refuse_argument(argument, needed);
  const std::string both = std::string(argument) + " " + value;
  return refuse_argument(both.c_str(), needed);
}

// Takes value for w; the refusal names argument (the option, or the
// command for a word in its place).
int take(const CommandWord& w, const char* argument, const char* value) {
  if (w.number) {
    if (!whole_number(value, w.low, w.high, w.number)) return refuse(w, argument, value);
  } else {
    if (w.accepts && !w.accepts(value)) return refuse(w, argument, value);
    *w.text = value;
  }
  return 0;
}

int unknown(const char* usage) {
  if (usage) std::fputs(usage, stderr);
  return BAD_ARGUMENT;
}

}  // namespace

CommandWord number_option(const char* name, long long* number, long long low, long long high, const char* needed) {
  return CommandWord{name, needed, low, high, number, nullptr, nullptr, nullptr, false};
}

CommandWord text_option(const char* name, const char** text, const char* needed, bool (*accepts)(const char*)) {
  return CommandWord{name, needed, 0, 0, nullptr, text, nullptr, accepts, false};
}

CommandWord flag_option(const char* name, int* flag) {
  return CommandWord{name, "", 0, 0, nullptr, nullptr, flag, nullptr, false};
}

CommandWord number_in_place(long long* number, long long low, long long high, const char* needed, bool required) {
  return CommandWord{nullptr, needed, low, high, number, nullptr, nullptr, nullptr, required};
}

CommandWord text_in_place(const char** text) {
  return CommandWord{nullptr, "", 0, 0, nullptr, text, nullptr, nullptr, true};
}

int read_command_line(int argc, char** argv, const CommandWord* table, int count, const char* usage, int* rest) {
  int placed = 0;  // words in their place read so far
  // The table's index of the next word in its place, count when none is left.
  auto next_in_place = [&] {
    for (int k = 0, seen = 0; k < count; k++)
      if (!table[k].name && seen++ == placed) return k;
    return count;
  };
  int i = 1;
  for (; i < argc; i++) {
    const char* word = argv[i];
    int k = 0;
    while (k < count && !(table[k].name && !std::strcmp(table[k].name, word))) k++;
    if (k < count) {
      const CommandWord& w = table[k];
      if (w.flag) {
        *w.flag = 1;
        continue;
      }
      if (i + 1 >= argc) return refuse(w, w.name, nullptr);
      if (const int status = take(w, w.name, argv[++i])) return status;
      continue;
    }
    k = next_in_place();
    // A file's name never starts with '-': such a word is an option the
    // command does not know.
    if (k < count && (table[k].number || word[0] != '-')) {
      if (const int status = take(table[k], argv[0], word)) return status;
      placed++;
      continue;
    }
    if (rest) break;
    return unknown(usage);
  }
  for (int k = next_in_place(); k < count; k++) {
    const CommandWord& w = table[k];
    if (w.name || !w.required) continue;
    return w.number ? refuse(w, argv[0], nullptr) : unknown(usage);
  }
  if (rest) *rest = i;
  return 0;
}

std::string joined_words(int argc, char** argv, int from) {
  std::string text;
  for (int i = from; i < argc; i++) {
    if (i > from) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace zq
