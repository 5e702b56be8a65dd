// What a screen reader is told of a paired field while keys go to its unit
// field: every write of the field is a burst of accessibility events, so a
// key release writes the paired field once at most, and not at all when its
// text stays as it is.
//
// Qt sends a line edit's accessibility events only where a platform bridge
// to screen readers is active, which the offscreen platform has not; the
// test counts what Qt sends each of them for instead: a change of the text,
// of the caret's place and of the selection.
#include <QTest>
#include <utility>

#include "tests/windows/window_fixture.h"

namespace quarnel::test {

namespace {

// The changes of one field a screen reader would be told of, counted.
class EventCount {
 public:
  explicit EventCount(const TEdit& field) {
    const auto count = [this] { ++count_; };
    QObject::connect(&field, &QLineEdit::textChanged, &context_, count);
    QObject::connect(&field, &QLineEdit::cursorPositionChanged, &context_, count);
    QObject::connect(&field, &QLineEdit::selectionChanged, &context_, count);
  }

  int Take() { return std::exchange(count_, 0); }

 private:
  QObject context_;
  int count_ = 0;
};

}  // namespace

class PairedFieldEventsTest : public WindowsTest {
  Q_OBJECT

 private slots:
  // Typed into CelBox beside FarBox: the keys, the text FarBox then shows,
  // and the most changes of FarBox for the last key, pressed and released. A
  // typed key empties FarBox as it edits CelBox and writes the conversion at
  // its release; a key that changes neither field changes nothing.
  void EachKeyWritesThePairedFieldOnceAtMost_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("last_key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("most_changes");
    QTest::newRow("an arrow key beside 33.79999") << "1" << int(Qt::Key_Left) << "33.79999" << 0;
    QTest::newRow("Shift beside 33.79999") << "1" << int(Qt::Key_Shift) << "33.79999" << 0;
    QTest::newRow("End beside an empty field") << "" << int(Qt::Key_End) << "" << 0;
    QTest::newRow("a lone sign beside an empty field") << "" << int(Qt::Key_Minus) << "" << 0;
    QTest::newRow("a second digit") << "1" << int(Qt::Key_0) << "50" << kEmptying + kWrite;
    QTest::newRow("Backspace to nothing") << "1" << int(Qt::Key_Backspace) << "" << kEmptying;
    QTest::newRow("a seventh digit out of range") << "100000" << int(Qt::Key_0) << "" << kEmptying;
  }
  void EachKeyWritesThePairedFieldOnceAtMost() {
    QFETCH(QString, typed);
    QFETCH(int, last_key);
    QFETCH(QString, shown);
    QFETCH(int, most_changes);
    windows().Find("CelBox").setFocus();
    windows().Type(typed);
    const TEdit& far = windows().Find("FarBox");
    EventCount events(far);
    windows().Click(Qt::Key(last_key));
    QCOMPARE(far.text(), shown);
    const int sent = events.Take();
    qInfo("%d changes of FarBox", sent);
    QVERIFY2(sent <= most_changes, qPrintable(QString::number(sent)));
  }

  // Tab into FarBox converts its text back into CelBox, which changes:
  // one write at the release.
  void TabWritesTheFieldLeftOnce() {
    windows().Find("CelBox").setFocus();
    windows().Type("1");
    const TEdit& cel = windows().Find("CelBox");
    EventCount events(cel);
    windows().Click(Qt::Key_Tab);
    QCOMPARE(cel.text(), "0.99999");
    const int sent = events.Take();
    qInfo("%d changes of CelBox", sent);
    QVERIFY2(sent > 0 && sent <= kWrite, qPrintable(QString::number(sent)));
  }

 private:
  // The changes of one write: emptying a field changes its text alone (the
  // caret stays at the start); writing a text changes the text, and moves
  // the caret to its end and back to the start, whence a written text shows.
  static constexpr int kEmptying = 1;
  static constexpr int kWrite = 3;
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::PairedFieldEventsTest)
#include "paired_field_events_test.moc"
