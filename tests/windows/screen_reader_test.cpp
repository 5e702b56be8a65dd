// What a screen reader is told about the main window's components.
#include <QAccessible>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "window_fixture.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

// Each test function gets freshly created windows from WindowsTest, with the main window shown and
// active, and fails in cleanup if a handler reported an error no test asked for.
class ScreenReaderTest : public WindowsTest {
  Q_OBJECT

 private slots:
  // Each row pairs a field's object name with the name a screen reader should hear: its box's
  // title, a comma, then its label; the rows with ° or ² use u""_s so those characters reach the
  // QString as UTF-16.
  void FieldsAreNamedAfterTheirBoxAndLabel_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bar") << "Bar"
                         << "Pressure, Bar";
    QTest::newRow("Psi") << "Psi"
                         << "Pressure, psi";
    QTest::newRow("CelBox") << "CelBox" << u"Temperature, °C"_s;
    QTest::newRow("FarBox") << "FarBox" << u"Temperature, °F"_s;
    QTest::newRow("NewtonBox") << "NewtonBox" << u"Stress, N/mm²"_s;
    QTest::newRow("KsiBox") << "KsiBox"
                            << "Stress, ksi";
    QTest::newRow("LowTempBox") << "LowTempBox"
                                << "Lower Values, Temp";
    QTest::newRow("LowStressBox") << "LowStressBox"
                                  << "Lower Values, Stress";
    QTest::newRow("HighTempBox") << "HighTempBox"
                                 << "Upper Values, Temp";
    QTest::newRow("HighStressBox") << "HighStressBox"
                                   << "Upper Values, Stress";
    QTest::newRow("DesignTempBox") << "DesignTempBox"
                                   << "Design Values, Temp";
    QTest::newRow("DesignStressBox") << "DesignStressBox"
                                     << "Design Values, Stress";
  }
  void FieldsAreNamedAfterTheirBoxAndLabel() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    // Find looks for a TEdit under the main window and stops the whole run with qFatal if none has
    // that name, so a renamed field does not just fail one row.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&windows().Find(qPrintable(field)));
    QVERIFY(told != nullptr);
    QCOMPARE(told->text(QAccessible::Name), name);
    // Every field, the read-only result among them, must report the editable-text role.
    QCOMPARE(told->role(), QAccessible::EditableText);
  }

  // The result field says it is the result, that it is unavailable, read
  // only and takes no focus, and gives its whole text.
  void ResultFieldSaysItIsTheResult() {
    TEdit& result = windows().Find("DesignStressBox");
    // This text is wider than the result field, so the text interface below must give more than
    // the field shows.
    result.WriteText("114.212497711182");
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&result);
    QCOMPARE(told->text(QAccessible::Description), "Result of Calculate");
    QVERIFY(told->state().disabled);
    QVERIFY(told->state().readOnly);
    QVERIFY(!told->state().editable);
    QVERIFY(!told->state().focusable);
    // Reading from 0 to characterCount asks for every character, not just the visible part.
    QCOMPARE(told->textInterface()->text(0, told->textInterface()->characterCount()), "114.212497711182");
    // Another field of the same panel must have an empty description, so "Result of Calculate"
    // marks only the result.
    QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find("DesignTempBox"))
                 ->text(QAccessible::Description),
             "");
  }

  // Each panel of "Interpolation" by its own heading, not by the box.
  void PanelsAreNamedByTheirHeadings_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");
    QTest::newRow("Panel2") << "Panel2"
                            << "Lower Values";
    QTest::newRow("Panel3") << "Panel3"
                            << "Upper Values";
    QTest::newRow("Panel4") << "Panel4"
                            << "Design Values";
  }
  void PanelsAreNamedByTheirHeadings() {
    QFETCH(QString, panel);
    QFETCH(QString, name);
    // Panels are plain widgets, not TEdit, so Find needs the widget type named.
    QAccessibleInterface* told =
        QAccessible::queryAccessibleInterface(&windows().Find<QWidget>(qPrintable(panel)));
    QCOMPARE(told->text(QAccessible::Name), name);
  }

  // A dialog by its caption, holding a named picture and its title.
  void AboutWindowIsADialogWithANamedPicture() {
    TAboutForm& about = windows().about();
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&about);
    QCOMPARE(told->role(), QAccessible::Dialog);
    QCOMPARE(told->text(QAccessible::Name), "AboutForm");
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(about.findChild<QWidget*>("Image1"));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), "Quarnel");
    QStringList children;
    // The children's names are gathered so that a failure prints them all.
    for (int i = 0; i < told->childCount(); ++i) children << told->child(i)->text(QAccessible::Name);
    QVERIFY2(children.contains("Quarnel - Version 2.1"), qPrintable(children.join(", ")));
  }

  void CommandsAreNamedByTheirCaptions() {
    // Find needs the button's type, since it defaults to TEdit.
    QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find<QPushButton>("Button1"))
                 ->text(QAccessible::Name),
             "Calculate");
    QAccessibleInterface* menu_bar =
        QAccessible::queryAccessibleInterface(&windows().Find<QMenuBar>("MainMenu"));
    // The menu bar must offer exactly two entries, Exit first, then About.
    QCOMPARE(menu_bar->childCount(), 2);
    QCOMPARE(menu_bar->child(0)->text(QAccessible::Name), "Exit");
    QCOMPARE(menu_bar->child(1)->text(QAccessible::Name), "About");
  }
};

}  // namespace quarnel::test

// QTEST_MAIN creates the application and runs each private slot as a test; the moc include is
// needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(quarnel::test::ScreenReaderTest)
#include "screen_reader_test.moc"
