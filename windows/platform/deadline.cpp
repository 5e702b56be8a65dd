/*
 * Arms a one-shot POSIX timer whose SIGALRM handler writes a saved line to standard error and ends
 * the process; the destructor disarms it and restores the caller's handler and mask. The handler
 * reads globals because a signal handler gets no object.
 */
#include "windows/platform/deadline.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quarnel {

namespace {

// What a deadline that passes does, set before it is armed: its signal
// handler may only write and end.
const char* g_line = nullptr;
std::size_t g_line_length = 0;
int g_status = 0;

extern "C" void DeadlinePassed(int) {
  // The handler only writes and ends; _exit skips atexit handlers and stdio flushing.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, g_line, g_line_length);
  _exit(g_status);
}

}  // namespace

Deadline::Deadline(std::chrono::seconds time, std::string line, int status) : line_(std::move(line)) {
  g_line = line_.c_str();
  g_line_length = line_.size();
  g_status = status;
  struct sigaction passed = {};
  passed.sa_handler = DeadlinePassed;
  sigemptyset(&passed.sa_mask);
  sigaction(SIGALRM, &passed, &callers_action_);
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_UNBLOCK, &alarm, &callers_mask_);
  sigevent event = {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
    error_ = errno;
    return;
  }
  itimerspec when = {};
  // it_interval stays zero, so the timer fires once; a time of zero seconds never fires at all.
  when.it_value.tv_sec = time.count();
  timer_settime(timer_, 0, &when, nullptr);
  armed_ = true;
}

Deadline::~Deadline() {
  if (armed_) timer_delete(timer_);
  pthread_sigmask(SIG_SETMASK, &callers_mask_, nullptr);
  sigaction(SIGALRM, &callers_action_, nullptr);
}

}  // namespace quarnel
