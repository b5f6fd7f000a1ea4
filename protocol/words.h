// The words of an interface line: the console, CECP and UCI read their
// commands and arguments through these, a word being a run of characters
// between blanks (spaces and tabs).
#pragma once

#include <cstddef>

namespace zq {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The text at p behind its leading blanks.
const char* skip_blanks(const char* p);
// The text behind the word at p (blanks before it skipped).
const char* skip_word(const char* p);
// The next word of *p into word (at most size - 1 characters, the rest of a
// longer word skipped) and *p moved behind it; false when only blanks are
// left, and then word is "".
bool next_word(const char** p, char* word, size_t size);
// True when word is name, exactly.
bool is_word(const char* word, const char* name);
// The next word of *p as a whole non-negative number, or -1 when it is none
// (or there is no word).
long long read_count(const char** p);
// Changes the case of every letter of s in place.
void upper_case(char* s);
void lower_case(char* s);

}  // namespace zq
