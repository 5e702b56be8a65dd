// Whether the program can open a window, asked before Qt starts and once it
// has: Qt waits for ever on a display that accepts the connection and never
// answers, and aborts on one that is not there. The program instead ends
// with one line on standard error that says what is missing, such as
//   quarnel: cannot open a window: no answer from the X display :1 within 20 s
// and kNoWindowStatus. Nothing else is held back or reworded: Qt's own
// messages, and what the display libraries write, go to standard error as
// they come.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// The exit status when no window could be opened: with no window, no error
// box can report the failure, so the status must.
inline constexpr int kNoWindowStatus = 1;

// How long a display may take to answer the connection: seconds on a loaded
// machine or over a slow link; a stopped server never answers.
inline constexpr std::chrono::seconds kDisplayAnswerTime{20};

// The platforms Qt tries, in its order, as it picks them: the list in
// QT_QPA_PLATFORM when it is set; otherwise Wayland first when
// WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then X11 (xcb),
// Qt's default. Each name in lower case without its options:
//   "wayland;XCB:foo" -> {"wayland", "xcb"}    unset, DISPLAY=:0 -> {"xcb"}
std::vector<std::string> PlatformsQtTries();

// Before the application object is made: connects to the display of each
// platform Qt tries, in turn, sends the protocol's first request (the X11
// connection set-up, a Wayland sync) and waits up to `answer_time` for the
// answer. Empty once one answers, or when the next platform is neither X11
// nor Wayland (Qt says itself what such a platform lacks); otherwise what is
// missing, one reason a platform tried, joined with "; ":
//   "no display (DISPLAY and WAYLAND_DISPLAY are not set)"
//   "could not connect to the X display :5"
//   "no answer from the X display :5 within 20 s"
//   "no Wayland compositor at wayland-1 (No such file or directory)"
// A display that does not answer ends the list, since Qt would wait for it.
// The connection is the display library's own (libxcb, libwayland-client),
// so it is found as Qt finds it (DISPLAY forms, XAUTHORITY, XDG_RUNTIME_DIR).
// A socket handed over in WAYLAND_SOCKET is left to Qt unasked: it can be
// taken only once.
// The connection runs on a thread of its own that shares only its answer; a
// thread left waiting on a display that never answers ends with the process.
// Throws std::system_error when no thread can be started.
std::string WhyNoDisplayAnswers(std::chrono::seconds answer_time = kDisplayAnswerTime);

// Once the application object is made: empty when the platform has a
// screen, otherwise "no screen on the linuxfb platform" or the like.
std::string WhyNoScreen();

// Writes "PROGRAM: cannot open a window: MISSING" on standard error, naming
// the program as it was started ("quarnel" for the link), and gives
// kNoWindowStatus.
int EndWithoutAWindow(std::string_view missing);

}  // namespace quarnel
