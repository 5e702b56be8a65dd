// The guard every event handler runs in. Qt's Widgets and Gui libraries are
// built without exception support: they carry unwind tables (.eh_frame) but
// no exception tables (.gcc_except_table), so an exception would unwind
// through their frames and skip every destructor and clean-up on the way.
// An error therefore never leaves a handler through Qt: the guard at the
// handler's connection catches it and hands it to the error reporter, which
// the application shell installs.
#pragma once

#include <exception>
#include <functional>

namespace quarnel {

// Called with an error that left a guarded handler.
using ErrorReporter = std::function<void(std::exception_ptr)>;

// Installs the reporter for errors leaving guarded handlers and returns the
// one it replaces. The shell's reporter shows the error box; tests record.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Hands an error to the installed reporter. With none installed, or when the
// reporter fails itself, the error is written to standard error instead.
void ReportError(std::exception_ptr error) noexcept;

// Runs a handler; an error that leaves it is reported, never passed on.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ReportError(std::current_exception());
  }
}

// A slot that runs a handler of `receiver` inside the guard, for connect().
template <class Receiver>
auto Guarded(Receiver* receiver, void (Receiver::*handler)()) {
  return [receiver, handler] { RunGuarded([receiver, handler] { (receiver->*handler)(); }); };
}

}  // namespace quarnel
