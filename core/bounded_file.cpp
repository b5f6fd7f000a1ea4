/*
 * Opens regular files and reads them whole or line by line within a size bound. The whole-file
 * read relies on the opening function to check kind and size, then counts again while reading,
 * because the file can grow in between. The line reader takes an already open stream and bounds
 * only what it stores.
 */
#include "core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zq {

std::FILE* open_bounded_file(const char* path, long long max_bytes, long long* bytes, std::string* why) {
  *bytes = 0;
  if (!path || !*path) {
    *why = "cannot be opened: no name";
    return nullptr;
  }
  // Without O_NONBLOCK the open of a FIFO would wait for a writer; the kind
  // is told by the descriptor itself, so that nothing changes in between.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return nullptr;
  }
  struct stat st;
  const bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    *why = !known ? "cannot be read" : S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    close(fd);
    return nullptr;
  }
  if (st.st_size > max_bytes) {
    *why = "is larger than " + std::to_string(max_bytes) + " bytes";
    close(fd);
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // On success the stream owns fd, and fclose releases both. On failure fd must still be closed
  // here, after the reason is built, since close may change errno.
  std::FILE* f = fdopen(fd, "rb");
  if (!f) {
    *why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    close(fd);
    return nullptr;
  }
  *bytes = static_cast<long long>(st.st_size);
  return f;
}

bool read_bounded_file(const char* path, long long max_bytes, std::string* text, std::string* why) {
  long long bytes = 0;
  std::FILE* f = open_bounded_file(path, max_bytes, &bytes, why);
  if (!f) return false;
  std::string all;
  all.reserve(static_cast<size_t>(bytes));
  char chunk[1 << 16];
  size_t n;
  bool over = false;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested before the append, so the text held never passes the bound: with max_bytes 100 and 90
    // held, a chunk of 20 is refused.
    if (static_cast<long long>(all.size() + n) > max_bytes) {
      over = true;
      break;
    }
    all.append(chunk, n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (over) {
    *why = "is larger than " + std::to_string(max_bytes) + " bytes";
    return false;
  }
  if (failed) {
    *why = "cannot be read";
    return false;
  }
  text->swap(all);
  return true;
}

bool read_bounded_line(std::FILE* f, size_t max_chars, std::string* line, bool* cut) {
  line->clear();
  *cut = false;
  int c = std::fgetc(f);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
    // Characters past the bound are still consumed, so the next call starts on a new line: with
    // max_chars 3, "abcdef" gives "abc" and sets *cut.
    if (line->size() < max_chars) line->push_back(static_cast<char>(c));
    else *cut = true;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace zq
