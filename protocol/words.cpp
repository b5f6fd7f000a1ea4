/*
 * Cuts an interface line into words by moving a pointer along it: next_word copies a word and
 * advances the caller's pointer, and read_count turns such a word into a number.
 */
#include "protocol/words.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zq {

const char* skip_blanks(const char* p) {
  while (is_blank(*p)) p++;
  return p;
}

const char* skip_word(const char* p) {
  p = skip_blanks(p);
  while (*p && !is_blank(*p)) p++;
  return p;
}

bool next_word(const char** p, char* word, size_t size) {
  const char* s = skip_blanks(*p);
  word[0] = 0;
  if (!*s) return false;
  size_t n = 0;
  while (*s && !is_blank(*s)) {
    if (n + 1 < size) word[n++] = *s;
    s++;
  }
  word[n] = 0;
  *p = s;
  return true;
}

bool is_word(const char* word, const char* name) { return std::strcmp(word, name) == 0; }

long long read_count(const char** p) {
  char word[64];
  if (!next_word(p, word, sizeof word)) return -1;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word, &end, 10);
  // "12x", "-3" and a number too large for long long all give -1. errno is cleared beforehand
  // because strtoll sets it on overflow but never resets it.
  if (end == word || *end || errno || v < 0) return -1;
  return v;
}

void upper_case(char* s) {
  for (; *s; s++) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

void lower_case(char* s) {
  for (; *s; s++) *s = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
}

}  // namespace zq
