// The application object: owns the windows, runs the event loop inside the
// shell's guard and is the one place where an error reaches the user.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "windows/platform/display_check.h"

namespace quarnel {

namespace detail {

// The command line Qt is given: the executable's path and nothing else.
// A base class, so that it exists before QApplication keeps references to
// it.
struct ProgramOnlyCommandLine {
  ProgramOnlyCommandLine();

  std::string program;
  int argc = 1;
  char* argv[2];
};

}  // namespace detail

// No Q_OBJECT: moc wants QObject as the first base, and nothing here needs
// signals or slots.
class TApplication : private detail::ProgramOnlyCommandLine, private PlatformStartWatch, public QApplication {
 public:
  // The real command line is never handed to Qt, so no argument changes
  // anything, Qt's own options such as -reverse or -style included. A
  // platform Qt cannot start ends the process (PlatformStartWatch).
  TApplication();
  ~TApplication() override;

  // Creates a window, hidden, and fills `reference` once it is built; the
  // application owns it. The first window created is the main window.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    forms_.push_back(std::move(form));
  }

  // The start-up steps inside the shell's guard: createForms, then the main
  // window shown and the event loop run until the main window is closed. An
  // error in any step is shown in the error box. Returns the process's exit
  // status, which is 0 on every path.
  int Run(const std::function<void()>& createForms);

  // Shows an error in the error box, captioned with the title, over the
  // active window, or over the main window when none is active.
  void ShowException(std::string_view message) const;

 protected:
  // An error that reaches the event dispatch has unwound through Qt's own
  // frames, which run no clean-ups for it (windows/handlers/handler_guard.h): Qt's
  // state is unknown, so its message goes to standard error and the process
  // aborts, rather than show a box and go on. The windows' handlers run
  // inside guards of their own, so only a fault of the program gets here.
  bool notify(QObject* receiver, QEvent* event) override;
  // A change of the regional settings gives the main window the decimal
  // separator they now name; a quit request ends the event loop and nothing
  // else.
  bool event(QEvent* event) override;

 private:
  // Shows an error in the error box; an EAbort shows nothing.
  void HandleException(const std::exception_ptr& error) const;
  void DestroyForms();
  QWidget* BoxOwner() const;

  QString title_;
  std::vector<std::unique_ptr<QWidget>> forms_;
};

}  // namespace quarnel
