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

struct xcb_connection_t;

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

// The X connection that answered the check, held until Qt has made its own:
// an X server whose last client leaves resets itself, and a connection made
// meanwhile fails or waits. Nothing is sent on it.
class AnsweredDisplay {
 public:
  AnsweredDisplay() = default;
  ~AnsweredDisplay() { Release(); }
  AnsweredDisplay(const AnsweredDisplay&) = delete;
  AnsweredDisplay& operator=(const AnsweredDisplay&) = delete;

  // Holds `connection` from now on; the one held before is closed.
  void Hold(xcb_connection_t* connection);
  // Closes the connection held, if any.
  void Release();

 private:
  xcb_connection_t* connection_ = nullptr;
};

// Before the application object is made: connects to the display of each
// platform Qt tries, in turn, sends the protocol's first request (the X11
// connection set-up, a Wayland sync) and waits up to `answer_time` for the
// answer. Empty once one answers, or when the next platform is neither X11
// nor Wayland (Qt says itself what such a platform lacks); otherwise what is
// missing, one reason a platform tried, joined with "; ":
//   "no display (DISPLAY and WAYLAND_DISPLAY are not set)"
//   "could not connect to the X display :5"
//   "no Wayland compositor at wayland-1 (No such file or directory)"
// A display that does not answer ends the list, since Qt would wait for it,
// and the process with it: the line of EndWithoutAWindow, such as "...: no
// answer from the X display :5 within 20 s", is written and the status is
// kNoWindowStatus. Nothing is left running and no thread is started: the
// connection is made on the calling thread, under a timer that, for the
// length of the wait, takes SIGALRM.
// The X connection that answers is handed to `answered`.
// The connection is the display library's own (libxcb, libwayland-client),
// so it is found as Qt finds it (DISPLAY forms, XAUTHORITY, XDG_RUNTIME_DIR).
// A socket handed over in WAYLAND_SOCKET is left to Qt unasked: it can be
// taken only once. Throws nothing: a failure of its own, such as no timer
// to be had, is one more reason.
std::string WhyNoDisplayAnswers(AnsweredDisplay& answered,
                                std::chrono::seconds answer_time = kDisplayAnswerTime);

// While the application object is made, from its first base class on, which
// is when Qt starts its platform: a fatal message (Qt's own when it could
// start none, for an unknown QT_QPA_PLATFORM or a plugin that gave up, or
// the plugin's own, such as eglfs without a display) is written as Qt
// writes it, and the process then ends with kNoWindowStatus, with no abort
// and no core file: a mistyped setting is no crash. Every other message
// goes on as Qt has it, so a warning that QT_FATAL_WARNINGS makes fatal,
// and a fatal message once the object is made, still abort, for whoever
// debugs. Stop() ends the watch once the object is made.
class PlatformStartWatch {
 public:
  PlatformStartWatch();
  ~PlatformStartWatch() { Stop(); }
  PlatformStartWatch(const PlatformStartWatch&) = delete;
  PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

  void Stop();
};

// Once the application object is made: empty when the platform has a
// screen, otherwise "no screen on the linuxfb platform" or the like.
std::string WhyNoScreen();

// Writes "PROGRAM: cannot open a window: MISSING" on standard error, naming
// the program as it was started ("quarnel" for the link), and gives
// kNoWindowStatus.
int EndWithoutAWindow(std::string_view missing);

}  // namespace quarnel
