// What a screen reader is told about the main window's components.
#include <QAccessible>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "window_fixture.h"

namespace quarnel::test {

class ScreenReaderTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void FieldsAreNamedAfterTheirBoxAndLabel_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bar") << "Bar"
                         << "Pressure, Bar";
    QTest::newRow("Psi") << "Psi"
                         << "Pressure, psi";
    QTest::newRow("CelBox") << "CelBox" << u"Temperature, °C"_qs;
    QTest::newRow("FarBox") << "FarBox" << u"Temperature, °F"_qs;
    QTest::newRow("NewtonBox") << "NewtonBox" << u"Stress, N/mm²"_qs;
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
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&windows().Find(qPrintable(field)));
    QVERIFY(told != nullptr);
    QCOMPARE(told->text(QAccessible::Name), name);
    QCOMPARE(told->role(), QAccessible::EditableText);
  }

  // The result field says it is the result, that it is unavailable to edit,
  // and gives its whole text.
  void ResultFieldSaysItIsTheResult() {
    TEdit& result = windows().Find("DesignStressBox");
    result.WriteText("114.212497711182");
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&result);
    QCOMPARE(told->text(QAccessible::Description), "Result of Calculate");
    QVERIFY(told->state().disabled);
    QCOMPARE(told->textInterface()->text(0, told->textInterface()->characterCount()), "114.212497711182");
    QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find("DesignTempBox"))
                 ->text(QAccessible::Description),
             "");
  }

  void CommandsAreNamedByTheirCaptions() {
    QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find<QPushButton>("Button1"))
                 ->text(QAccessible::Name),
             "Calculate");
    QAccessibleInterface* menu_bar =
        QAccessible::queryAccessibleInterface(&windows().Find<QMenuBar>("MainMenu"));
    QCOMPARE(menu_bar->childCount(), 2);
    QCOMPARE(menu_bar->child(0)->text(QAccessible::Name), "Exit");
    QCOMPARE(menu_bar->child(1)->text(QAccessible::Name), "About");
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::ScreenReaderTest)
#include "screen_reader_test.moc"
