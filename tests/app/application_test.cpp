// The application object of the shell, as the test program's own: errors
// leaving event handlers, the start-up guard, the run of the two windows and
// regional-settings changes. (An error that escapes every guard ends the
// process: program_test.)
#include "app/application.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/error_box.h"
#include "core/core.h"
#include "windows/forms/AboutU.h"
#include "windows/forms/Quarnel2_0U.h"
#include "windows/handlers/handler_guard.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

namespace {

// This program's title by the rule: its file name, the first character as it is.
constexpr char kTitle[] = "application_test";

// What the error box showed; filled by the box closer.
struct Box {
  bool shown = false;
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  qsizetype buttons = 0;
  Qt::WindowModality modality = Qt::NonModal;
  Qt::LayoutDirection direction = Qt::RightToLeft;
};

// Closes the error box once it is open, recording what it shows.
void CloseNextBox(Box& box) {
  QTimer::singleShot(0, [&box] {
    auto* shown = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
    if (shown == nullptr) return;
    const QList<QAbstractButton*> buttons = shown->findChildren<QAbstractButton*>();
    box = {true,
           shown->windowTitle(),
           shown->ErrorText(),
           shown->findChild<QLabel*>("ErrorText")->textFormat(),
           buttons.size(),
           shown->windowModality(),
           shown->layoutDirection()};
    buttons.front()->click();
  });
}

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void ErrorLeavingAHandlerIsShown_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("conversion error quoting markup") << "convert"
                                                     << "'<b>x</b>' is not a valid floating point value.";
    QTest::newRow("conversion error quoting non-ASCII text")
        << "convert non-ASCII" << u"'1°' is not a valid floating point value."_s;
    QTest::newRow("math error") << "zero divide"
                                << "Floating point division by zero.";
    QTest::newRow("empty message") << "empty"
                                   << "";
    QTest::newRow("other C++ exception") << "std"
                                         << "disk full.";
    QTest::newRow("not an exception class") << "int"
                                            << "Unknown error.";
  }
  // Handlers run inside the guard at their connection, which hands the error
  // to the reporter the application object installed.
  void ErrorLeavingAHandlerIsShown() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    Box box;
    CloseNextBox(box);
    RunGuarded([kind] {
      if (kind == "convert") throw EConvertError("<b>x</b>");
      if (kind == "convert non-ASCII") throw EConvertError("1\xC2\xB0");
      if (kind == "zero divide") throw EZeroDivide();
      if (kind == "empty") throw Exception("");
      if (kind == "std") throw std::runtime_error("disk full");
      throw 42;
    });
    QVERIFY(box.shown);
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, text);
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.direction, Qt::LeftToRight);
  }

  void AbortShowsNothing() {
    Box box;
    CloseNextBox(box);
    RunGuarded([] { throw EAbort(); });
    QTest::qWait(10);  // the closer runs and finds no box
    QVERIFY(!box.shown);
  }

  void StartUpErrorIsShownAndEndsWithStatusZero() {
    Box box;
    CloseNextBox(box);
    const int status = Application().Run([] { throw EConvertError("a window description"); });
    QCOMPARE(status, 0);
    QVERIFY(box.shown);
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, "'a window description' is not a valid floating point value.");
  }

  void SettingsChangeReloadsTheMainWindowsDecimalMark() {
    TMain window;
    Main = &window;  // the window clears it as it goes
    window.SetDecimalMark(',');
    qputenv("LC_ALL", "C");
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(window.DecimalMark(), '.');
  }

  // Last: the windows it creates stay with the application object.
  void RunsTheWindowsUntilTheMainWindowCloses() {
    bool main_shown = false;
    QPoint main_position;
    bool about_hidden = false;
    bool about_shown = false;
    QTimer::singleShot(0, [&] {
      main_shown = Main->isVisible();
      main_position = Main->pos();
      about_hidden = !AboutForm->isVisible();
      Main->findChild<QAction*>("About1")->trigger();
      about_shown = AboutForm->isVisible();
      Main->close();  // ends the loop although the About window is shown
    });
    bool loop_outlived_main = false;
    QTimer fallback;
    fallback.callOnTimeout([&] {
      loop_outlived_main = true;
      QCoreApplication::quit();
    });
    fallback.start(5000);
    const int status = Application().Run([] {
      Application().CreateForm(Main);
      Application().CreateForm(AboutForm);
    });
    QCOMPARE(status, 0);
    QVERIFY(!loop_outlived_main);
    QVERIFY(main_shown);
    QCOMPARE(main_position, QPoint(260, 196));
    QVERIFY(about_hidden);
    QVERIFY(about_shown);
  }

 private:
  static TApplication& Application() { return static_cast<TApplication&>(*qApp); }
};

}  // namespace quarnel::test

// The shell's application object in place of the one QTEST_MAIN would make;
// it takes no command line, the test options go to QTest alone.
int main(int argc, char** argv) {
  quarnel::TApplication application;
  QTEST_SET_MAIN_SOURCE_PATH
  quarnel::test::ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
