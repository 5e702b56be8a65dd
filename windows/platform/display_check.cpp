#include "windows/platform/display_check.h"

#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ranges>
#include <system_error>
#include <utility>

#include "windows/platform/deadline.h"

namespace quarnel {

namespace {

constexpr char kNoDisplay[] = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
constexpr char kNoXDisplay[] = "no X display (DISPLAY is not set)";
// Where libwayland-client connects when WAYLAND_DISPLAY is not set.
constexpr char kDefaultWaylandDisplay[] = "wayland-0";

// An environment variable's value; empty when it is not set.
std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : std::string();
}

// Platform names are ASCII, and Qt compares them in lower case.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

// xcb_connect returns once the X server has answered the connection set-up,
// or failed. What is missing, or empty with the connection held.
std::string ConnectToX(const std::string& display, AnsweredDisplay& answered) {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
  const int error = xcb_connection_has_error(connection);
  if (error == 0) {
    answered.Hold(connection);
    return {};
  }
  xcb_disconnect(connection);
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "DISPLAY=" + display + " names no X display";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "the X display " + display + " has no such screen";
    default:
      // Not there, or it refused the client; libxcb writes the server's
      // reason for a refusal on standard error itself.
      return "could not connect to the X display " + display;
  }
}

// The round trip sends a sync request and returns once the compositor has
// answered it, or the connection failed. What is missing, or empty.
std::string ConnectToWayland(const std::string& display) {
  wl_display* connection = wl_display_connect(display.c_str());
  if (connection == nullptr) {
    const int error = errno;
    return "no Wayland compositor at " + display + " (" + ErrorText(error) + ")";
  }
  const bool answered = wl_display_roundtrip(connection) >= 0;
  const int error = wl_display_get_error(connection);
  wl_display_disconnect(connection);
  if (answered) return {};
  return "the Wayland compositor at " + display + " broke off the connection (" + ErrorText(error) + ")";
}

std::string LineWithoutAWindow(std::string_view missing) {
  return std::string(program_invocation_short_name) + ": cannot open a window: " + std::string(missing) +
         "\n";
}

void Append(std::string& reasons, const std::string& reason) {
  if (!reasons.empty()) reasons += "; ";
  reasons += reason;
}

// The handler the platform start watch replaced; null while none watches.
QtMessageHandler g_handler_before_watch = nullptr;

void WatchPlatformStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  g_handler_before_watch(type, context, message);
  // Making the application object is starting the platform: a fatal
  // message then is Qt's own when it could start none (an unknown name, a
  // plugin that gave up) or a plugin's ("EGLFS: Can't continue without a
  // display").
  if (type == QtFatalMsg) {
    // Inside Qt's constructor: nothing may run that expects it finished.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(kNoWindowStatus);
  }
}

}  // namespace

PlatformStartWatch::PlatformStartWatch() {
  g_handler_before_watch = qInstallMessageHandler(WatchPlatformStart);
}

void PlatformStartWatch::Stop() {
  if (g_handler_before_watch == nullptr) return;
  // A handler installed since is kept.
  const QtMessageHandler current = qInstallMessageHandler(g_handler_before_watch);
  if (current != WatchPlatformStart) qInstallMessageHandler(current);
  g_handler_before_watch = nullptr;
}

std::vector<std::string> PlatformsQtTries() {
  std::string list = Setting("QT_QPA_PLATFORM");
  if (list.empty()) {
    // Qt counts WAYLAND_DISPLAY as given even when it is empty.
    const bool wayland_session =
        std::getenv("WAYLAND_DISPLAY") != nullptr || Setting("XDG_SESSION_TYPE") == "wayland";
    list = wayland_session ? "wayland;xcb" : "xcb";
  }
  std::vector<std::string> platforms;
  for (const auto entry : std::views::split(list, ';')) {
    std::string name(entry.begin(), entry.end());
    name.resize(name.find(':') == std::string::npos ? name.size() : name.find(':'));
    if (!name.empty()) platforms.push_back(AsciiLower(std::move(name)));
  }
  return platforms;
}

std::string WhyNoDisplayAnswers(AnsweredDisplay& answered, std::chrono::seconds answer_time) try {
  if (Setting("QT_QPA_PLATFORM").empty() && Setting("DISPLAY").empty() &&
      Setting("WAYLAND_DISPLAY").empty() && Setting("XDG_SESSION_TYPE") != "wayland") {
    return kNoDisplay;
  }
  std::string missing;
  for (const std::string& platform : PlatformsQtTries()) {
    std::string whose;
    std::string display;
    bool wayland = false;
    if (platform == "xcb") {
      display = Setting("DISPLAY");
      if (display.empty()) {
        Append(missing, kNoXDisplay);
        continue;
      }
      whose = "the X display " + display;
    } else if (platform.starts_with("wayland")) {
      if (!Setting("WAYLAND_SOCKET").empty()) return {};
      wayland = true;
      // libwayland-client takes a WAYLAND_DISPLAY set but empty as given.
      const char* named = std::getenv("WAYLAND_DISPLAY");
      display = named != nullptr ? named : kDefaultWaylandDisplay;
      whose =
          "the Wayland compositor at " + (display.empty() ? std::string(kDefaultWaylandDisplay) : display);
    } else {
      // Qt says itself what its other platforms lack.
      return {};
    }
    std::string no_answer = missing;
    Append(no_answer, "no answer from " + whose + " within " + std::to_string(answer_time.count()) + " s");
    std::string found;
    {
      const Deadline deadline(answer_time, LineWithoutAWindow(no_answer), kNoWindowStatus);
      if (!deadline.Armed()) {
        Append(missing, "no timer to wait for " + whose + " (" + ErrorText(deadline.Error()) + ")");
        return missing;
      }
      found = wayland ? ConnectToWayland(display) : ConnectToX(display, answered);
    }
    if (found.empty()) return {};
    Append(missing, found);
  }
  return missing;
} catch (const std::exception& error) {
  return error.what();
}

void AnsweredDisplay::Hold(xcb_connection_t* connection) {
  Release();
  connection_ = connection;
}

void AnsweredDisplay::Release() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
  connection_ = nullptr;
}

std::string WhyNoScreen() {
  // A platform may start without one, such as linuxfb without a framebuffer.
  if (QGuiApplication::primaryScreen() != nullptr) return {};
  return "no screen on the " + QGuiApplication::platformName().toStdString() + " platform";
}

int EndWithoutAWindow(std::string_view missing) {
  const std::string line = LineWithoutAWindow(missing);
  std::fputs(line.c_str(), stderr);
  return kNoWindowStatus;
}

}  // namespace quarnel
