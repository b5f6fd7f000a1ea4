// Every file the engine reads goes through here: only a regular file (no
// folder, FIFO or device, which can be endless) no larger than the bound its
// reader states, so that no file makes memory grow without one. A refusal
// comes with its reason, worded to follow the file's name ("is a folder").
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace zq {

// Opens path to read when it is a regular file of at most max_bytes and
// gives its size in *bytes; otherwise nullptr with the reason in *why. The
// caller closes the file and reads no more than *bytes of it.
std::FILE* open_bounded_file(const char* path, long long max_bytes, long long* bytes, std::string* why);

// The whole of such a file in *text; false with the reason in *why (a file
// that grew past the bound while read is refused as well).
bool read_bounded_file(const char* path, long long max_bytes, std::string* text, std::string* why);

// The next line of a text file, without its newline or carriage return, at
// most max_chars of it: the rest of a longer line is read and dropped, and
// *cut is set. False at the end of the file with nothing read.
bool read_bounded_line(std::FILE* f, size_t max_chars, std::string* line, bool* cut);

}  // namespace zq
