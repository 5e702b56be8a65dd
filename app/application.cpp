#include "app/application.h"

#include <QEvent>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/error_box.h"
#include "app/start_up.h"
#include "core/core.h"
#include "windows/forms/Quarnel2_0U.h"
#include "windows/handlers/handler_guard.h"
#include "windows/platform/held_key.h"

namespace quarnel {

namespace {

// The menu entry this program is installed under (Wayland's application id).
constexpr char kDesktopFileName[] = "io.github.quarnel.Quarnel";

// The message an error carries: the error family's own, a C++ exception's
// what(), or "Unknown error" for anything else thrown.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& known) {
    return known.Message();
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "Unknown error";
  }
}

bool IsAbort(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

detail::ProgramOnlyCommandLine::ProgramOnlyCommandLine()
    : program(QFile::encodeName(ExecutablePath()).toStdString()), argv{program.data(), nullptr} {}

TApplication::TApplication()
    : QApplication(argc, argv), title_(TitleFromExecutablePath(QFile::decodeName(program.c_str()))) {
  PlatformStartWatch::Stop();
  // Errors leaving the windows' handlers come here, caught at the handler's
  // connection before they could reach Qt's code.
  SetErrorReporter([this](std::exception_ptr error) { HandleException(error); });
  // The title names the application on the desktop (the X11 window class).
  setApplicationName(title_);
  setDesktopFileName(kDesktopFileName);
  // A held key converts once, when it is let go.
  ReleaseKeysOnlyWhenUp();
}

TApplication::~TApplication() {
  DestroyForms();
  SetErrorReporter(nullptr);
}

int TApplication::Run(const std::function<void()>& createForms) {
  try {
    createForms();
    forms_.at(0)->show();
    exec();
  } catch (...) {
    HandleException(std::current_exception());
  }
  return EXIT_SUCCESS;
}

void TApplication::ShowException(std::string_view message) const {
  ShowErrorBox(BoxOwner(), title_, message);
}

QWidget* TApplication::BoxOwner() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (forms_.empty() || !forms_.front()->isVisible()) return nullptr;
  return forms_.front().get();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    std::fprintf(stderr, "%s: an error reached Qt's event dispatch: %s\n", program_invocation_short_name,
                 MessageOf(std::current_exception()).c_str());
    std::abort();
  }
}

bool TApplication::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LocaleChange:
      if (Main != nullptr) Main->SetDecimalMark(UserLocaleDecimalMark().mark);
      break;
    case QEvent::Quit:
      // The main window was closed: the loop ends after this event. Qt would
      // first ask every other window to close; the About window is not asked.
      QCoreApplication::exit(EXIT_SUCCESS);
      return true;
    default:
      break;
  }
  return QApplication::event(event);
}

void TApplication::HandleException(const std::exception_ptr& error) const {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (!IsAbort(error)) ShowException(MessageOf(error));
}

void TApplication::DestroyForms() {
  // The last created goes first, so the main window is destroyed last.
  while (!forms_.empty()) forms_.pop_back();
}

}  // namespace quarnel
