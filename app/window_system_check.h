// What happens when the calculator cannot reach a window system.
#pragma once

#include <QtGlobal>
#include <string>

namespace quarnel {

// The exit status when no window system could be opened: with no window, no
// error box can report the failure, so the status must.
inline constexpr int kNoWindowSystemStatus = 1;

// Watches Qt's messages while the application object connects to the window
// system. Qt reports a window system it cannot open with a fatal message and
// aborts, which leaves a core file and reads as a crash. Instead the process
// writes one line on standard error that says what is missing, such as
//   Quarnel2_0: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)
// and ends with kNoWindowSystemStatus. Qt's own warnings about the failed
// connection are folded into that line; other messages pass on unchanged.
class WindowSystemCheck {
 public:
  // `program` names the program in the line, as the command line did.
  explicit WindowSystemCheck(std::string program);
  ~WindowSystemCheck();
  WindowSystemCheck(const WindowSystemCheck&) = delete;
  WindowSystemCheck& operator=(const WindowSystemCheck&) = delete;

  // The application object is made: Qt's messages go their usual way again.
  void Passed();
};

}  // namespace quarnel
