// What the calculator settles before its windows are made: the
// floating-point environment every calculation runs in, the application's
// title, and a window system that answers.
#pragma once

#include <QString>
#include <string>

namespace quarnel {

// Loads the start-up floating-point environment: the x87 unit at 64-bit
// precision (the core's Extended), rounding to nearest with ties to even,
// every exception masked, since the core detects its faults in code, and no
// status left pending. Called first thing at start-up.
void LoadStartupFloatingPointEnvironment();

// The running executable's full path, as /proc/self/exe names it; empty when
// it cannot be read.
QString ExecutablePath();

// The file name after the last "/", cut before its first ".", and every
// character after the first in lower case; the first keeps its case:
//   "/usr/bin/Quarnel2_0" -> "Quarnel2_0"    "/opt/QUARNEL.OLD" -> "Quarnel"
QString TitleFromExecutablePath(const QString& path);

// The exit status when no window could be opened: with no window, no error
// box can report the failure, so the status must.
inline constexpr int kNoWindowSystemStatus = 1;

// How long the application object may take to reach the window system. A
// display that accepts the connection and never answers (a stopped server)
// would otherwise hold the program for ever.
inline constexpr int kWindowSystemAnswerSeconds = 5;

// Watches the application object while it connects to the window system.
// When no window can be opened (no display, one that refuses or does not
// answer in time, a platform without a screen), the process writes one line
// on standard error that says what is missing, such as
//   Quarnel2_0: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)
// and ends with kNoWindowSystemStatus, rather than aborting or crashing.
// Until then Qt's messages and whatever the window system's libraries write
// on standard error are held back, so that the line is the only one; once
// the window system is open, they go their usual way.
class WindowSystemCheck {
 public:
  // `program` names the program in the line, as the command line did.
  explicit WindowSystemCheck(std::string program);
  ~WindowSystemCheck();
  WindowSystemCheck(const WindowSystemCheck&) = delete;
  WindowSystemCheck& operator=(const WindowSystemCheck&) = delete;

  // The application object is made: ends the process as above when it
  // found no screen, and otherwise hands on what was held.
  void Passed();
};

}  // namespace quarnel
