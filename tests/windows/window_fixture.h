// The two windows as the application creates them, the main one shown and
// active, for tests that drive them with real key and mouse events.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "windows/fields/edit_field.h"
#include "windows/forms/AboutU.h"
#include "windows/forms/Quarnel2_0U.h"
#include "windows/handlers/handler_guard.h"

namespace quarnel::test {

// What the windows depend on process-wide, as a test found it: the colour
// scheme and the desktop's font. Tests may change them; the fixture puts them
// back.
class ProcessSettings {
 public:
  ProcessSettings() : palette_(QApplication::palette()), font_(QApplication::font()) {}
  ~ProcessSettings() {
    QApplication::setPalette(palette_);
    QApplication::setFont(font_);
  }

 private:
  QPalette palette_;
  QFont font_;
};

class Windows {
 public:
  Windows() : main_(std::make_unique<TMain>()), about_(std::make_unique<TAboutForm>()) {
    Main = main_.get();
    AboutForm = about_.get();
    previous_reporter_ = SetErrorReporter([this](std::exception_ptr error) { errors_.push_back(error); });
  }
  // The windows clear Main and AboutForm as they go.
  ~Windows() { SetErrorReporter(previous_reporter_); }

  // The messages of the errors the handlers reported since the last call,
  // in order; the error family's messages tell its kinds apart.
  QStringList TakeReportedErrors() {
    QStringList messages;
    for (const std::exception_ptr& error : std::exchange(errors_, {})) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& reported) {
        messages << QString::fromUtf8(reported.what());
      }
    }
    return messages;
  }

  // Shows the main window and waits until it is active.
  bool ShowMain() {
    main_->show();
    main_->activateWindow();
    return QTest::qWaitForWindowActive(main_.get());
  }

  TMain& main() { return *main_; }
  TAboutForm& about() { return *about_; }

  template <class Component = TEdit>
  Component& Find(const char* name) {
    auto* component = main_->findChild<Component*>(QString::fromLatin1(name));
    if (component == nullptr) qFatal("no component %s", name);
    return *component;
  }

  // Keys as the platform delivers them: each press and release goes to the
  // widget holding the focus at that moment.
  void Type(const QString& keys) {
    for (QChar key : keys) QTest::keyClick(main_->windowHandle(), key.toLatin1());
  }
  void Click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(main_->windowHandle(), key, modifiers);
  }

  // Opens the field's context menu as the right mouse button does and
  // chooses the standard command whose caption starts with `command`
  // ("Paste", "Undo"), as a user does.
  static void ChooseFromContextMenu(TEdit& field, const QString& command) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, field.rect().center(),
                              field.mapToGlobal(field.rect().center()));
    QApplication::sendEvent(&field, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().remove('&').startsWith(command)) chosen = action;
    }
    QVERIFY2(chosen != nullptr && chosen->isEnabled(), qPrintable(command));
    chosen->trigger();
    menu->close();
  }

 private:
  ProcessSettings settings_;
  std::unique_ptr<TMain> main_;
  std::unique_ptr<TAboutForm> about_;
  std::vector<std::exception_ptr> errors_;
  ErrorReporter previous_reporter_;
};

// A test class whose every test function gets windows of its own.
class WindowsTest : public QObject {
  Q_OBJECT

 protected:
  Windows& windows() { return *windows_; }

 private slots:
  void init() {
    windows_ = std::make_unique<Windows>();
    QVERIFY(windows_->ShowMain());
  }
  void cleanup() {
    // An error no test asked for is a fault of its own.
    const QStringList unexpected = windows_->TakeReportedErrors();
    windows_.reset();
    QCOMPARE(unexpected, QStringList());
  }

 private:
  std::unique_ptr<Windows> windows_;
};

}  // namespace quarnel::test
