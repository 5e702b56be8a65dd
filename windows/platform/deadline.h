// A deadline for a call that waits inside a library, which nothing else can
// cut short: once it passes, the process writes its last line and ends.
#pragma once

#include <signal.h>
#include <time.h>

#include <chrono>
#include <string>

namespace quarnel {

// Ends the process with `line` on standard error and `status` unless the
// deadline is gone within `time`. No thread: a timer whose signal, SIGALRM,
// the process takes for itself while the deadline lives, unblocked even if
// the parent blocked it; the signal's handling and the thread's mask are
// put back when it goes. One deadline at a time. Armed() is false when no
// timer could be made, and Error() then says why (an errno value).
class Deadline {
 public:
  Deadline(std::chrono::seconds time, std::string line, int status);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  bool Armed() const { return armed_; }
  int Error() const { return error_; }

 private:
  std::string line_;
  struct sigaction callers_action_ = {};
  sigset_t callers_mask_ = {};
  timer_t timer_ = {};
  bool armed_ = false;
  int error_ = 0;
};

}  // namespace quarnel
