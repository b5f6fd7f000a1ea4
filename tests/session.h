// Drives the real binary as a person or a GUI does: over a pseudo-terminal
// (the console) or over pipes (the protocol).
#pragma once

#include <string>

namespace zq_test {

class Session {
 public:
  enum Kind { PIPES, TERMINAL };
  // Starts the binary with the given arguments (none: the console); another
  // program when one is named (an opponent engine).
  explicit Session(Kind kind, const std::string& args = "", const std::string& program = "");
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Writes text followed by a newline.
  void send(const std::string& line);
  // Writes raw bytes.
  void send_raw(const std::string& bytes);
  // Reads until the output (since the last mark) contains needle or the
  // timeout passes. Returns true when found.
  bool wait_for(const std::string& needle, int timeout_ms = 10000);
  // Reads until the line in which the last wait_for found its needle has
  // come whole (its newline), or the timeout passes: a line may arrive in
  // pieces, and an earlier line's newline says nothing of it.
  bool wait_for_end_of_line(int timeout_ms = 10000);
  // Everything read so far.
  const std::string& output() const { return out_; }
  // Output after the mark; mark() moves it to the end of what has been read.
  std::string since_mark() const { return out_.substr(mark_); }
  void mark() { mark_ = out_.size(); }
  // Reads whatever arrives within the time.
  void drain(int ms);
  // Closes the input (end of input for the engine).
  void close_input();
  // Waits for the process to exit; returns its exit status, or -1 on timeout
  // (the process is then killed) or -2 when it died of a signal.
  int wait_exit(int timeout_ms = 10000);
  // The engine's process id.
  int pid() const { return pid_; }

 private:
  bool read_some(int timeout_ms);
  int pid_ = -1;
  int in_fd_ = -1;   // our end that the engine reads
  int out_fd_ = -1;  // our end that the engine writes
  bool exited_ = false;
  int status_ = 0;
  std::string out_;
  size_t mark_ = 0;
  size_t found_ = 0;  // where the last wait_for found its needle
};

// Output and standard error, in one text, of the built engine run with the
// given command-line arguments to its end; *status gets its exit status
// (-1 when it did not exit normally).
std::string run_engine_tool(const std::string& args, int* status = nullptr);

}  // namespace zq_test
