/*
 * Runs a program as a child process and holds a timed conversation with it through file
 * descriptors. What the child writes is gathered by read_some into out_, which only grows; the
 * waiting methods search that text from mark_ or found_ instead of consuming it. Either wait_for
 * or wait_exit may reap the child, and exited_ records this so that later calls do not wait on the
 * pid again. run_engine_tool stands apart: it runs one command through the shell to its end.
 */
#include "tests/session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace zq_test {

namespace {
// Milliseconds on the steady clock, so a change of the system time cannot stretch or cut a
// deadline.
long long now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Session::Session(Kind kind, const std::string& args, const std::string& program) {
  std::vector<std::string> words;
  std::istringstream is(args);
  // Splits on whitespace alone, with no quoting. All words are stored before argv takes pointers
  // into them, as a growing vector would move the strings.
  for (std::string w; is >> w;) words.push_back(w);
  std::vector<char*> argv;
  static const std::string engine = ZQ_BINARY;
  const std::string binary = program.empty() ? engine : program;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);

  if (kind == TERMINAL) {
    int master = -1;
    termios tio{};
    cfmakeraw(&tio);
    // ICANON is needed for VEOF to have any effect. ONLCR stays clear, so the child's "\n" does
    // not arrive as "\r\n".
    tio.c_lflag |= ICANON | ECHO;
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // keep the transcript to what the engine prints
    tio.c_iflag |= ICRNL;
    tio.c_oflag |= OPOST;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VEOF] = 4;  // ^D at the start of a line is end of input (close_input)
    pid_ = forkpty(&master, nullptr, &tio, nullptr);
    if (pid_ == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    in_fd_ = master;
    out_fd_ = master;
  } else {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[0]);
      // A child holding its own copy of the write end would never see end of input after
      // close_input. Standard error is not redirected here, unlike on the terminal.
      close(to_child[1]);
      close(from_child[0]);
      close(from_child[1]);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_fd_ = to_child[1];
    out_fd_ = from_child[0];
  }
  // With the signal ignored, writing to a child that has gone makes write fail, and send_raw
  // returns instead of the test process dying.
  signal(SIGPIPE, SIG_IGN);
}

Session::~Session() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_fd_ >= 0) close(in_fd_);
  if (out_fd_ >= 0 && out_fd_ != in_fd_) close(out_fd_);
}

void Session::send(const std::string& line) { send_raw(line + "\n"); }

void Session::send_raw(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(in_fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// False means timeout, end of output or a read error alike; callers must find out which.
bool Session::read_some(int timeout_ms) {
  pollfd p{out_fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  ssize_t n = read(out_fd_, buf, sizeof buf);
  if (n <= 0) return false;
  out_.append(buf, static_cast<size_t>(n));
  return true;
}

bool Session::wait_for_end_of_line(int timeout_ms) {
  // A mark set after the last match makes found_ stale: with found_ 40 and mark_ 100 the search
  // starts at 100.
  const size_t from = found_ > mark_ ? found_ : mark_;
  const long long end = now() + timeout_ms;
  while (out_.find('\n', from) == std::string::npos) {
    const long long left = end - now();
    if (left <= 0 || !read_some(static_cast<int>(left))) return out_.find('\n', from) != std::string::npos;
  }
  return true;
}

bool Session::wait_for(const std::string& needle, int timeout_ms) {
  // True when the needle stands after the mark, found_ then where it starts.
  auto found = [&] {
    // Searching again from the mark finds a needle split between two reads.
    const size_t at = out_.find(needle, mark_);
    if (at == std::string::npos) return false;
    found_ = at;
    return true;
  };
  const long long end = now() + timeout_ms;
  for (;;) {
    if (found()) return true;
    long long left = end - now();
    if (left <= 0) return false;
    if (!read_some(static_cast<int>(left))) {
      if (found()) return true;
      // Nothing more can come once the engine has gone.
      int st;
      if (!exited_ && waitpid(pid_, &st, WNOHANG) == pid_) {
        exited_ = true;
        status_ = st;
      }
      if (exited_) {
        // Output written before the exit may still be buffered, so it is read out before the final
        // search.
        while (read_some(50)) {
        }
        return found();
      }
    }
  }
}

void Session::drain(int ms) {
  const long long end = now() + ms;
  while (now() < end) read_some(static_cast<int>(end - now()));
}

void Session::close_input() {
  if (in_fd_ == out_fd_) {
    // A terminal: end of input is the EOF character at the start of a line.
    send_raw("\x04");
  } else if (in_fd_ >= 0) {
    close(in_fd_);
    in_fd_ = -1;
  }
}

int Session::wait_exit(int timeout_ms) {
  const long long end = now() + timeout_ms;
  while (!exited_) {
    int st;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = st;
      break;
    }
    if (now() >= end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &st, 0);
      exited_ = true;
      return -1;
    }
    // Reading while waiting keeps the child from blocking on a full pipe, and paces the loop.
    read_some(20);
  }
  while (read_some(20)) {
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  return -2;
}

std::string run_engine_tool(const std::string& args, int* status) {
  std::string out;
  // The shell parses args here, so quotes and redirections work, unlike in Session.
  FILE* pipe = popen((std::string(ZQ_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int s = pclose(pipe);
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

}  // namespace zq_test
