#include "app/window_system_check.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quarnel {

namespace {

struct Watch {
  std::string program;
  QtMessageHandler previous = nullptr;
  // Qt's first word on the failed connection, such as "could not connect
  // to display :9".
  QString reason;
};

// One application object, made once, on the one GUI thread.
Watch* watch = nullptr;

bool EnvironmentEmpty(const char* name) { return qEnvironmentVariableIsEmpty(name); }

QString WhatIsMissing() {
  if (EnvironmentEmpty("QT_QPA_PLATFORM") && EnvironmentEmpty("DISPLAY") &&
      EnvironmentEmpty("WAYLAND_DISPLAY")) {
    return QStringLiteral("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  return watch->reason.isEmpty() ? QStringLiteral("no window system could be reached") : watch->reason;
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool about_window_system =
      context.category != nullptr && qstrncmp(context.category, "qt.qpa", 6) == 0;
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", watch->program.c_str(),
                 qUtf8Printable(WhatIsMissing()));
    std::fflush(stderr);
    // Not abort(): this is a missing display, not a crash. Not exit(): Qt
    // is half made, and its static objects must not be torn down now.
    std::_Exit(kNoWindowSystemStatus);
  }
  if (about_window_system && type >= QtWarningMsg) {
    if (watch->reason.isEmpty()) watch->reason = message;
    return;
  }
  if (watch->previous != nullptr) watch->previous(type, context, message);
}

}  // namespace

WindowSystemCheck::WindowSystemCheck(std::string program) {
  watch = new Watch{std::move(program), nullptr, QString()};
  watch->previous = qInstallMessageHandler(OnMessage);
}

WindowSystemCheck::~WindowSystemCheck() { Passed(); }

void WindowSystemCheck::Passed() {
  if (watch == nullptr) return;
  qInstallMessageHandler(watch->previous);
  delete watch;
  watch = nullptr;
}

}  // namespace quarnel
