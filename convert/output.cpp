#include "convert/output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "convert/terminal_text.h"

namespace quarnel::convert {

namespace {

// Large enough that a system call's cost spreads over many rows, small
// enough to stay in the processor's caches.
constexpr std::size_t kBufferSize = 64 * 1024;
// The most bytes of Data() shown for a terminal at once.
constexpr std::size_t kTerminalPiece = 4096;

// A UTF-8 character has at most three bytes after its first.
constexpr std::size_t kLongestUtf8Tail = 3;

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Waits until `fd` takes more bytes.
void WaitUntilWritable(int fd) {
  pollfd request{fd, POLLOUT, 0};
  while (poll(&request, 1, -1) < 0 && errno == EINTR) {
  }
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // A descriptor some other program left non-blocking: wait as a
      // blocking write would.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitUntilWritable(fd);
        continue;
      }
      throw WriteError(std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

Output::Output(int fd, bool terminal) : fd_(fd), terminal_(terminal) { buffer_.reserve(kBufferSize); }

void Output::Data(std::string_view bytes) {
  if (!terminal_) return Raw(bytes);
  // In pieces, so that a long text of controls, each shown as eight
  // characters, needs no copy eight times its size. A piece ends before a
  // character, not inside one.
  while (!bytes.empty()) {
    std::size_t piece = std::min(bytes.size(), kTerminalPiece);
    for (std::size_t back = 0;
         back < kLongestUtf8Tail && piece < bytes.size() && IsUtf8Continuation(bytes[piece]); ++back)
      --piece;
    shown_.clear();
    AppendForTerminal(bytes.substr(0, piece), shown_);
    Raw(shown_);
    bytes.remove_prefix(piece);
  }
}

void Output::Raw(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) {
    Flush();
    // More than the buffer holds goes out at once, without a copy.
    if (bytes.size() >= kBufferSize) return WriteAll(fd_, bytes);
  }
  buffer_.append(bytes);
}

void Output::Flush() {
  if (buffer_.empty()) return;
  try {
    WriteAll(fd_, buffer_);
  } catch (const WriteError&) {
    // What could not be written is not tried again.
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

}  // namespace quarnel::convert
