#include "app/display_check.h"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <ranges>
#include <system_error>
#include <thread>
#include <utility>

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

// Runs `connect` on a thread of its own and gives what it found, or nothing
// when it did not end within `answer_time`. A thread that did not end is
// left to end with the process; it shares only the future's state.
template <class Connect>
std::optional<std::string> WithinTime(std::chrono::seconds answer_time, Connect connect) {
  std::packaged_task<std::string()> task(std::move(connect));
  std::future<std::string> found = task.get_future();
  std::thread connecting(std::move(task));
  if (found.wait_for(answer_time) == std::future_status::timeout) {
    connecting.detach();
    return std::nullopt;
  }
  connecting.join();
  return found.get();
}

// xcb_connect returns once the X server has answered the connection set-up,
// or failed. What is missing, or empty.
std::string ConnectToX(const std::string& display) {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  switch (error) {
    case 0:
      return {};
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
  wl_display* connection = wl_display_connect(nullptr);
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

void Append(std::string& reasons, const std::string& reason) {
  if (!reasons.empty()) reasons += "; ";
  reasons += reason;
}

}  // namespace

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

std::string WhyNoDisplayAnswers(std::chrono::seconds answer_time) {
  if (Setting("QT_QPA_PLATFORM").empty() && Setting("DISPLAY").empty() &&
      Setting("WAYLAND_DISPLAY").empty() && Setting("XDG_SESSION_TYPE") != "wayland") {
    return kNoDisplay;
  }
  std::string missing;
  for (const std::string& platform : PlatformsQtTries()) {
    std::string whose;
    std::optional<std::string> found;
    if (platform == "xcb") {
      const std::string display = Setting("DISPLAY");
      if (display.empty()) {
        Append(missing, kNoXDisplay);
        continue;
      }
      whose = "the X display " + display;
      found = WithinTime(answer_time, [display] { return ConnectToX(display); });
    } else if (platform.starts_with("wayland")) {
      if (!Setting("WAYLAND_SOCKET").empty()) return {};
      const std::string display =
          Setting("WAYLAND_DISPLAY").empty() ? kDefaultWaylandDisplay : Setting("WAYLAND_DISPLAY");
      whose = "the Wayland compositor at " + display;
      found = WithinTime(answer_time, [display] { return ConnectToWayland(display); });
    } else {
      // Qt says itself what its other platforms lack.
      return {};
    }
    if (!found) {
      Append(missing, "no answer from " + whose + " within " + std::to_string(answer_time.count()) + " s");
      return missing;
    }
    if (found->empty()) return {};
    Append(missing, *found);
  }
  return missing;
}

std::string WhyNoScreen() {
  // A platform may start without one, such as linuxfb without a framebuffer.
  if (QGuiApplication::primaryScreen() != nullptr) return {};
  return "no screen on the " + QGuiApplication::platformName().toStdString() + " platform";
}

int EndWithoutAWindow(std::string_view missing) {
  std::fprintf(stderr, "%s: cannot open a window: %.*s\n", program_invocation_short_name,
               static_cast<int>(missing.size()), missing.data());
  return kNoWindowStatus;
}

}  // namespace quarnel
