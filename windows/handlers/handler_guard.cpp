/*
 * Keeps one process-wide error reporter and routes errors from guarded handlers to it, falling
 * back to standard error.
 */
#include "windows/handlers/handler_guard.h"

#include <cstdio>
#include <utility>

namespace quarnel {

namespace {

// One GUI thread: handlers never overlap, so a plain global will do.
ErrorReporter& InstalledReporter() {
  // Starts empty and is made on first use, as a function-local static.
  static ErrorReporter reporter;
  return reporter;
}

void WriteToStandardError(const std::exception_ptr& error) noexcept {
  try {
    // Rethrowing is the only way to reach a std::exception's message from the pointer.
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    std::fprintf(stderr, "Quarnel: unreported error: %s\n", known.what());
  } catch (...) {
    std::fputs("Quarnel: unreported error\n", stderr);
  }
}

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  return std::exchange(InstalledReporter(), std::move(reporter));
}

void ReportError(std::exception_ptr error) noexcept {
  const ErrorReporter& reporter = InstalledReporter();
  if (!reporter) return WriteToStandardError(error);
  try {
    reporter(error);
  } catch (...) {
    WriteToStandardError(error);
  }
}

}  // namespace quarnel
