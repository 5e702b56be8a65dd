// The filter that keeps the key which closed the error box from acting
// again: which releases it swallows once the box has closed, and that it
// ends as soon as it has nothing left to wait for.
#include "app/box_key_releases.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace quarnel::test {

namespace {

// A field below the box: counts the key events that reach it.
class Field : public QWidget {
 public:
  int presses = 0;
  int releases = 0;

 protected:
  void keyPressEvent(QKeyEvent* /*event*/) override { ++presses; }
  void keyReleaseEvent(QKeyEvent* /*event*/) override { ++releases; }
};

void Send(QWidget& receiver, QEvent::Type type, Qt::Key key, bool auto_repeat = false) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), auto_repeat);
  QApplication::sendEvent(&receiver, &event);
}

void ApplicationState(Qt::ApplicationState state) {
  QApplicationStateChangeEvent event(state);
  QApplication::sendEvent(QApplication::instance(), &event);
}

// Whether the filter has gone, once what it left to the event loop has run.
bool Ended(const QPointer<BoxKeyReleases>& filter) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return filter.isNull();
}

}  // namespace

class BoxKeyReleasesTest : public QObject {
  Q_OBJECT

 private slots:
  // Enter is pressed on the box's OK, which closes the box; then, in the
  // field below, what each row does: the keys that reach the field, and
  // whether the filter is still there afterwards.
  void SwallowsTheClosingKeyAndEnds_data() {
    QTest::addColumn<QString>("after_close");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("releases");
    QTest::addColumn<bool>("ended");
    QTest::newRow("Enter released") << "release" << 0 << 0 << true;
    QTest::newRow("Enter repeats while held") << "repeat" << 0 << 0 << false;
    QTest::newRow("Enter repeats, then is released") << "repeat,release" << 0 << 0 << true;
    QTest::newRow("another key, Enter still held") << "other" << 1 << 1 << false;
    QTest::newRow("Enter pressed afresh: its release was lost") << "press,release" << 1 << 1 << true;
    QTest::newRow("the application loses the keyboard") << "inactive,release" << 0 << 1 << true;
    QTest::newRow("the application is active again") << "active" << 0 << 0 << false;
  }
  void SwallowsTheClosingKeyAndEnds() {
    QFETCH(QString, after_close);
    QFETCH(int, presses);
    QFETCH(int, releases);
    QFETCH(bool, ended);
    QWidget box;
    auto* ok = new QPushButton("OK", &box);
    Field field;
    const QPointer<BoxKeyReleases> filter = new BoxKeyReleases(box);
    Send(*ok, QEvent::KeyPress, Qt::Key_Return);
    filter->BoxClosed();
    for (const QString& step : after_close.split(',')) {
      if (step == "release") Send(field, QEvent::KeyRelease, Qt::Key_Return);
      if (step == "press") Send(field, QEvent::KeyPress, Qt::Key_Return);
      if (step == "repeat") {
        Send(field, QEvent::KeyRelease, Qt::Key_Return, true);
        Send(field, QEvent::KeyPress, Qt::Key_Return, true);
      }
      if (step == "other") {
        Send(field, QEvent::KeyPress, Qt::Key_1);
        Send(field, QEvent::KeyRelease, Qt::Key_1);
      }
      if (step == "inactive") ApplicationState(Qt::ApplicationInactive);
      if (step == "active") ApplicationState(Qt::ApplicationActive);
    }
    QCOMPARE(field.presses, presses);
    QCOMPARE(field.releases, releases);
    QCOMPARE(Ended(filter), ended);
    delete filter;  // what a row leaves waiting
  }

  // Keys pressed and released inside the box, or none at all, leave nothing
  // to wait for: the filter ends with the box.
  void EndsWithTheBoxWhenNoKeyIsHeld_data() {
    QTest::addColumn<bool>("key_pressed_in_the_box");
    QTest::newRow("no key") << false;
    QTest::newRow("a key pressed and released") << true;
  }
  void EndsWithTheBoxWhenNoKeyIsHeld() {
    QFETCH(bool, key_pressed_in_the_box);
    QWidget box;
    auto* ok = new QPushButton("OK", &box);
    Field field;
    const QPointer<BoxKeyReleases> filter = new BoxKeyReleases(box);
    if (key_pressed_in_the_box) {
      Send(*ok, QEvent::KeyPress, Qt::Key_Tab);
      Send(*ok, QEvent::KeyRelease, Qt::Key_Tab);
    }
    filter->BoxClosed();
    QVERIFY(Ended(filter));
    Send(field, QEvent::KeyRelease, Qt::Key_Tab);
    QCOMPARE(field.releases, 1);
  }

  // Keys pressed outside the box while it is open (there are none, the box
  // blocking every window, but a filter must not guess) are not waited for.
  void KeysOutsideTheBoxAreNotWaitedFor() {
    QWidget box;
    Field field;
    const QPointer<BoxKeyReleases> filter = new BoxKeyReleases(box);
    Send(field, QEvent::KeyPress, Qt::Key_Escape);
    filter->BoxClosed();
    QVERIFY(Ended(filter));
    Send(field, QEvent::KeyRelease, Qt::Key_Escape);
    QCOMPARE(field.releases, 1);
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::BoxKeyReleasesTest)
#include "box_key_releases_test.moc"
