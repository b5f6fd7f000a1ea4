// The command line's words, read by one parser from a table per command:
// the options before a tool's name, and each tool's own. A value missing or
// out of its range is named on one line of standard error with what it
// must be, then the hint to the usage; a word the command does not know
// prints the command's usage on standard error. Both give exit status 2.
#pragma once

#include <string>

namespace zq {

// One word of a command's table: an option ("--depth D", "--san") or a
// word in its place ("perft DEPTH", "annotate IN.pgn").
struct CommandWord {
  const char* name;        // "--depth"; nullptr for a word in its place
  const char* needed;      // what the value must be, as its refusal says it; a number's
                           // range goes in as two %lld: "a depth from %lld to %lld"
  long long low, high;     // a number's range
  long long* number;       // a whole number read goes here, or
  const char** text;       // the word as it stands, or
  int* flag;               // 1 for the option alone, without a value
  bool (*accepts)(const char*);  // a text's check, when it has one
  bool required;           // a word in its place that must be there
};

// An option with a whole number within [low, high].
CommandWord number_option(const char* name, long long* number, long long low, long long high, const char* needed);
// An option with a word, checked by accepts when it is given.
CommandWord text_option(const char* name, const char** text, const char* needed,
                        bool (*accepts)(const char*) = nullptr);
// An option without a value.
CommandWord flag_option(const char* name, int* flag);
// A whole number within [low, high] in its place; a missing one is refused
// with the command's name when it is required.
CommandWord number_in_place(long long* number, long long low, long long high, const char* needed, bool required);
// A word in its place (a file, a folder): one not starting with '-'; a
// missing one gives the usage.
CommandWord text_in_place(const char** text);

// Reads argv[1] to argv[argc - 1] by the table of count words; argv[0] is
// the command's name, which a refusal of a word in its place names. With
// rest, the reading stops at the first word the table does not take and
// *rest is its index (argc when every word was read); without, that word
// prints usage on standard error. Returns 0, or the exit status 2 once the
// refusal is told.
int read_command_line(int argc, char** argv, const CommandWord* table, int count, const char* usage,
                      int* rest = nullptr);

// The words argv[from] to argv[argc - 1] separated by spaces: a FEN given
// as its fields.
std::string joined_words(int argc, char** argv, int from);

}  // namespace zq
