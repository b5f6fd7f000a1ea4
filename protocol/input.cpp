#include "protocol/input.h"

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zq {

namespace {

constexpr size_t BUFFER_SIZE = 262144;
constexpr size_t KEPT_PREFIX = 131072;  // of a line longer than the buffer: more than any reader keeps
char buffer[BUFFER_SIZE];  // bytes read from descriptor 0 and not yet consumed
size_t head = 0;           // first unconsumed byte
size_t tail = 0;           // one past the last buffered byte
bool at_eof = false;       // descriptor 0 reported end of input
bool cutting = false;      // the pending line outgrew the buffer: its bytes up to the newline are dropped

// Moves pending bytes to the front so that a read has room behind them.
void compact() {
  if (head == 0) return;
  std::memmove(buffer, buffer + head, tail - head);
  tail -= head;
  head = 0;
}

// One read(2) into the buffer. Returns false at end of input or error.
bool fill() {
  compact();
  if (tail == BUFFER_SIZE) {
    // One line fills the whole buffer (a reader that waits for a newline
    // has not consumed it). Its start stays, as much as any reader keeps;
    // the rest of it is dropped as it arrives, so that no part of it is
    // ever taken for a line of its own.
    tail = KEPT_PREFIX;
    cutting = true;
  }
  for (;;) {
    ssize_t n = read(0, buffer + tail, BUFFER_SIZE - tail);
    if (n > 0) {
      const size_t start = tail;
      tail += static_cast<size_t>(n);
      if (cutting) {
        const char* newline = static_cast<const char*>(std::memchr(buffer + start, '\n', tail - start));
        if (!newline) {
          tail = start;
        } else {
          const size_t from = static_cast<size_t>(newline - buffer);
          std::memmove(buffer + start, newline, tail - from);
          tail = start + (tail - from);
          cutting = false;
        }
      }
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Descriptor left non-blocking by someone else: wait for it.
      fd_set set;
      FD_ZERO(&set);
      FD_SET(0, &set);
      select(1, &set, nullptr, nullptr, nullptr);
      continue;
    }
    at_eof = true;
    return false;
  }
}

bool descriptor_readable() {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(0, &set);
  timeval zero{0, 0};
  return select(1, &set, nullptr, nullptr, &zero) > 0;
}

bool has_newline() { return std::memchr(buffer + head, '\n', tail - head) != nullptr; }

}  // namespace

bool input_read_line(char* buf, size_t size) {
  size_t n = 0;
  for (;;) {
    while (head < tail) {
      char c = buffer[head++];
      if (c == '\n') {
        if (n > 0 && buf[n - 1] == '\r') n--;
        buf[n] = 0;
        return true;
      }
      if (n + 1 < size) buf[n++] = c;
    }
    if (at_eof || !fill()) {
      buf[n] = 0;
      if (n > 0) return true;  // a last line without its newline
      return false;
    }
  }
}

bool input_line_ready() {
  if (has_newline() || at_eof) return true;
  while (descriptor_readable()) {
    if (!fill()) return true;
    if (has_newline()) return true;
  }
  return false;
}

bool input_key_pressed() {
  if (head < tail) return true;
  termios saved{};
  const bool is_tty = tcgetattr(0, &saved) == 0;
  if (is_tty) {
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  const int flags = fcntl(0, F_GETFL);
  if (flags != -1) fcntl(0, F_SETFL, flags | O_NONBLOCK);
  char c;
  ssize_t n = read(0, &c, 1);
  if (flags != -1) fcntl(0, F_SETFL, flags);
  if (is_tty) tcsetattr(0, TCSANOW, &saved);
  if (n == 1) {
    compact();
    if (tail < BUFFER_SIZE) buffer[tail++] = c;
    return true;
  }
  // A terminal read with VMIN and VTIME at 0 returns 0 when no key is
  // waiting: that is no end of input. Only a pipe or file at its end is.
  if (n == 0 && !is_tty) {
    at_eof = true;  // end of input ends the search too
    return true;
  }
  return false;
}

void input_reset() {
  head = tail = 0;
  at_eof = false;
  cutting = false;
}

}  // namespace zq
