// Where rows come from.
#pragma once

#include <cstddef>

namespace quarnel::convert {

class Output;

// A source of bytes.
class Input {
 public:
  // Reads at most `size` bytes into `buffer` and returns how many; 0 at the
  // end of the input.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;

 protected:
  ~Input() = default;
};

// A file descriptor: a file, a pipe or a terminal. Before it waits for bytes
// that have not arrived yet, it flushes `output`, so that results computed
// so far are seen at once while rows arrive one at a time, and a stream
// that is waiting costs no flush per row.
class FileInput final : public Input {
 public:
  FileInput(int fd, Output& output) : fd_(fd), output_(output) {}

  // A read error ends the input; Error() then tells which.
  std::size_t Read(char* buffer, std::size_t size) override;

  // The errno of the error that ended reading, 0 for none.
  int Error() const { return error_; }

 private:
  int fd_;
  Output& output_;
  int error_ = 0;
};

}  // namespace quarnel::convert
