// A paired field shows the conversion of its unit field's current text, or
// nothing: never the conversion of an earlier text. (A paste with the middle
// mouse button needs the selection clipboard, which the offscreen platform
// lacks; the desktop stage pastes so on X11.)
#include <QClipboard>
#include <QTest>

#include "window_fixture.h"

namespace quarnel::test {

class PairedFieldTest : public WindowsTest {
  Q_OBJECT

 private slots:
  // "1000000" one key at a time: the seventh key takes it out of range.
  void TypingPastTheRangeEmptiesThePairedField() {
    Find("Bar").setFocus();
    windows().Type("100000");
    QCOMPARE(Find("Psi").text(), "1450380");
    windows().Type("0");
    QCOMPARE(Find("Bar").text(), "1000000");
    QCOMPARE(Find("Psi").text(), "");
    windows().Click(Qt::Key_Backspace);
    QCOMPARE(Find("Psi").text(), "1450380");
    QCOMPARE(windows().TakeReportedErrors(), QStringList());
  }

  void TypedTextsTheGateRefusesEmptyThePairedField_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("a lone sign") << "-";
    QTest::newRow("below the range") << "-1000000";
    QTest::newRow("above the range") << "9999999";
  }
  void TypedTextsTheGateRefusesEmptyThePairedField() {
    QFETCH(QString, keys);
    Find("CelBox").setFocus();
    windows().Type("5");
    QCOMPARE(Find("FarBox").text(), "41");
    windows().Click(Qt::Key_Backspace);
    windows().Type(keys);
    QCOMPARE(Find("CelBox").text(), keys);
    QCOMPARE(Find("FarBox").text(), "");
  }

  void EmptyingTheUnitFieldEmptiesThePairedField() {
    Find("Bar").setFocus();
    windows().Type("1");
    QCOMPARE(Find("Psi").text(), "14.5038");
    windows().Click(Qt::Key_Backspace);
    QCOMPARE(Find("Bar").text(), "");
    QCOMPARE(Find("Psi").text(), "");
  }

  // Changes that no key release follows: the paired field is emptied, and
  // the next key release in the unit field converts the new text.
  void MenuEditsEmptyThePairedFieldUntilAKeyConverts_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("converted");
    QTest::newRow("Paste of 5 after 1000 °C") << "Paste"
                                              << "10005"
                                              << "18041";
    QTest::newRow("Undo of the last 0") << "Undo"
                                        << "100"
                                        << "212";
    QTest::newRow("Cut of all") << "Cut"
                                << ""
                                << "";
  }
  void MenuEditsEmptyThePairedFieldUntilAKeyConverts() {
    QFETCH(QString, command);
    QFETCH(QString, edited);
    QFETCH(QString, converted);
    TEdit& cel = Find("CelBox");
    cel.setFocus();
    windows().Type("100");
    // Moving the cursor ends the typing that one Undo takes back.
    windows().Click(Qt::Key_Left);
    windows().Click(Qt::Key_Right);
    windows().Type("0");
    QCOMPARE(Find("FarBox").text(), "1832");
    QApplication::clipboard()->setText("5");
    if (command == "Cut") cel.selectAll();
    windows().ChooseFromContextMenu(cel, command);
    QCOMPARE(cel.text(), edited);
    QCOMPARE(Find("FarBox").text(), "");
    windows().Click(Qt::Key_End);
    QCOMPARE(Find("FarBox").text(), converted);
  }

  // The program's own writes never empty the other field: "1" typed into
  // CelBox stays beside "33.79999", and Tab still converts back.
  void TabDriftStays() {
    Find("CelBox").setFocus();
    windows().Type("1");
    QCOMPARE(Find("CelBox").text(), "1");
    QCOMPARE(Find("FarBox").text(), "33.79999");
    windows().Click(Qt::Key_Tab);
    QCOMPARE(Find("CelBox").text(), "0.99999");
    QCOMPARE(Find("FarBox").text(), "33.79999");
  }

  // Tab into a paired field whose written text the gate refuses leaves
  // what the user typed in the field left: the two still agree.
  void TabIntoARefusedResultKeepsWhatWasTyped() {
    Find("Bar").setFocus();
    windows().Type("999999.9");
    QCOMPARE(Find("Psi").text(), "14503798.54962");
    windows().Click(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &Find("Psi"));
    QCOMPARE(Find("Bar").text(), "999999.9");
    QCOMPARE(Find("Psi").text(), "14503798.54962");
  }

  // So does Tab into a paired field that an edit without a key release
  // emptied.
  void TabIntoAnEmptiedFieldKeepsTheEdit() {
    TEdit& bar = Find("Bar");
    bar.setFocus();
    windows().Type("1");
    QApplication::clipboard()->setText("2");
    windows().ChooseFromContextMenu(bar, "Paste");
    QCOMPARE(Find("Psi").text(), "");
    windows().Click(Qt::Key_Tab);
    QCOMPARE(bar.text(), "12");
    QCOMPARE(Find("Psi").text(), "");
  }

  // An unreadable text is reported as before; its paired field is empty
  // rather than showing the conversion of the text before it.
  void UnreadableTextLeavesThePairedFieldEmpty() {
    Find("Bar").setFocus();
    windows().Type("1");
    windows().Type("x");
    QCOMPARE(windows().TakeReportedErrors(), QStringList{"'1x' is not a valid floating point value"});
    QCOMPARE(Find("Bar").text(), "1x");
    QCOMPARE(Find("Psi").text(), "");
  }

  void InterpolationFieldsEmptyNothing() {
    Find("CelBox").setFocus();
    windows().Type("1");
    Find("LowTempBox").setFocus();
    windows().Type("20");
    QCOMPARE(Find("FarBox").text(), "33.79999");
    QCOMPARE(Find("CelBox").text(), "1");
  }

 private:
  TEdit& Find(const QString& name) { return windows().Find(name.toLatin1().constData()); }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::PairedFieldTest)
#include "paired_field_test.moc"
