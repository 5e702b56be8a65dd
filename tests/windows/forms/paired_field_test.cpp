// A paired field shows the conversion of its unit field's current text, or
// nothing: never the conversion of an earlier text. (A paste with the middle
// mouse button needs the selection clipboard, which the offscreen platform
// lacks; the desktop stage pastes so on X11.)
#include <QClipboard>
#include <QTest>
#include <optional>

#include "core/key_release.h"
#include "tests/windows/window_fixture.h"

namespace quarnel::test {

class PairedFieldTest : public WindowsTest {
  Q_OBJECT

 private slots:
  // Keys typed one at a time into a unit field ("\b" Backspace, "\t" Tab),
  // and what the field and its paired field then hold, with the errors
  // reported on the way.
  void KeysLeaveTheseTexts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field_text");
    QTest::addColumn<QString>("paired_text");
    QTest::addColumn<QStringList>("errors");
    // A refused text empties the paired field, which would otherwise show
    // the conversion of an earlier text ("1450380" for "100000").
    QTest::newRow("the seventh key out of range") << "Bar"
                                                  << "1000000"
                                                  << "1000000"
                                                  << "" << QStringList();
    QTest::newRow("back in range") << "Bar"
                                   << "1000000\b"
                                   << "100000"
                                   << "1450380" << QStringList();
    QTest::newRow("a lone sign") << "CelBox"
                                 << "5\b-"
                                 << "-"
                                 << "" << QStringList();
    QTest::newRow("below the range") << "CelBox"
                                     << "5\b-1000000"
                                     << "-1000000"
                                     << "" << QStringList();
    QTest::newRow("above the range") << "CelBox"
                                     << "5\b9999999"
                                     << "9999999"
                                     << "" << QStringList();
    QTest::newRow("the last character deleted") << "Bar"
                                                << "1\b"
                                                << ""
                                                << "" << QStringList();
    // An unreadable text is reported; its paired field is empty rather
    // than showing the conversion of the text before it.
    QTest::newRow("unreadable") << "Bar"
                                << "1x"
                                << "1x"
                                << "" << QStringList{"'1x' is not a valid floating point value"};
    // The program's own writes never empty the other field: "1" typed into
    // CelBox stays beside "33.79999", and Tab still converts back.
    QTest::newRow("Tab converts back") << "CelBox"
                                       << "1\t"
                                       << "0.99999"
                                       << "33.79999" << QStringList();
    QTest::newRow("Tab back to where it was") << "Bar"
                                              << "1\t"
                                              << "1"
                                              << "14.5038" << QStringList();
    // Tab into a paired field whose written text the gate refuses leaves
    // what the user typed in the field left: the two still agree.
    QTest::newRow("Tab into a refused result") << "Bar"
                                               << "999999.9\t"
                                               << "999999.9"
                                               << "14503798.54962" << QStringList();
  }
  void KeysLeaveTheseTexts() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, field_text);
    QFETCH(QString, paired_text);
    QFETCH(QStringList, errors);
    const std::optional<UnitField> unit = FindUnitField(field.toStdString());
    QVERIFY(unit.has_value());
    Find(field).setFocus();
    for (const QChar key : keys) {
      if (key == u'\b') {
        windows().Click(Qt::Key_Backspace);
      } else if (key == u'\t') {
        windows().Click(Qt::Key_Tab);
      } else {
        windows().Type(key);
      }
    }
    QCOMPARE(Find(field).text(), field_text);
    QCOMPARE(Find(QString::fromLatin1(unit->paired_name)).text(), paired_text);
    QCOMPARE(windows().TakeReportedErrors(), errors);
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

  // Tab into a paired field that an edit without a key release emptied
  // leaves the edit in the field left.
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
