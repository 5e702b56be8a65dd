// In-memory ends for the program's input and output, for tests that run its
// parts in this process.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "convert/input.h"
#include "convert/output.h"

namespace quarnel::convert::testing {

// Bytes of a string, handed out at most `piece` at a time, so that lines
// fall across reads at every place.
class TextInput final : public Input {
 public:
  explicit TextInput(std::string_view text, std::size_t piece = std::string_view::npos)
      : rest_(text), piece_(piece) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, piece_, rest_.size()});
    std::copy_n(rest_.data(), count, buffer);
    rest_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view rest_;
  std::size_t piece_;
};

// An Output into an anonymous file in memory, read back whole.
class CapturedOutput {
 public:
  explicit CapturedOutput(bool terminal = false) : fd_(memfd_create("output", 0)), output_(fd_, terminal) {
    if (fd_ < 0) throw std::runtime_error("memfd_create failed");
  }
  ~CapturedOutput() { close(fd_); }

  Output& output() { return output_; }

  // Everything written so far, after a flush.
  std::string Text() {
    output_.Flush();
    std::string text(static_cast<std::size_t>(lseek(fd_, 0, SEEK_END)), '\0');
    if (pread(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("reading the output back failed");
    return text;
  }

  // Everything written so far, which is then forgotten.
  std::string Take() {
    std::string text = Text();
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0)
      throw std::runtime_error("emptying the output failed");
    return text;
  }

 private:
  int fd_;
  Output output_;
};

}  // namespace quarnel::convert::testing
