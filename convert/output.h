// Buffered writing to a file descriptor, with a terminal's safety.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quarnel::convert {

// Writing failed (a full disk, a closed pipe whose signal is ignored).
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Collects what is written in a buffer and writes it to `fd` when the buffer
// is full and on Flush(), so that a stream of rows costs a system call per
// buffer, not per row.
class Output {
 public:
  // `terminal`: whether `fd` is a terminal (isatty), which decides how
  // Data() writes.
  Output(int fd, bool terminal);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Bytes that came from the user, or quote them: unchanged into a file or a
  // pipe, through AppendForTerminal into a terminal.
  void Data(std::string_view bytes);
  // The program's own bytes (separators, status words, line ends): unchanged.
  void Raw(std::string_view bytes);

  // Writes out what the buffer holds. Throws WriteError when writing fails.
  void Flush();

  int Fd() const { return fd_; }

 private:
  int fd_;
  bool terminal_;
  std::string buffer_;
  std::string shown_;  // Data() for a terminal, before it goes into the buffer
};

}  // namespace quarnel::convert
