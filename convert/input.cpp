#include "convert/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "convert/output.h"

namespace quarnel::convert {

namespace {

constexpr int kNoWait = 0;
constexpr int kWaitForever = -1;

// Whether a read would return at once: bytes or the end are there. With
// kWaitForever, waits until that is so.
bool Ready(int fd, int timeout) {
  pollfd request{fd, POLLIN, 0};
  return poll(&request, 1, timeout) > 0;
}

}  // namespace

std::size_t FileInput::Read(char* buffer, std::size_t size) {
  if (error_ != 0) return 0;
  if (!Ready(fd_, kNoWait)) output_.Flush();
  for (;;) {
    const ssize_t got = read(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    // A descriptor some other program left non-blocking: wait as a
    // blocking read would.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      Ready(fd_, kWaitForever);
      continue;
    }
    error_ = errno;
    return 0;
  }
}

}  // namespace quarnel::convert
