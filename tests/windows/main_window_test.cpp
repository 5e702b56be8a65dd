// The main window: its form (geometry, colours, fonts, captions), keyboard
// navigation, "Calculate" and the menu.
#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "window_fixture.h"

namespace quarnel::test {

// Several slots depend on the state checked in OpensAsDesigned. For example,
// TabCycleRunsInDesignedOrder presses Tab without setting focus, so it starts from Bar.
class MainWindowTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void OpensAsDesigned() {
    TMain& main = windows().main();
    QCOMPARE(main.windowTitle(), "Quarnel v2.1");
    QCOMPARE(main.pos(), QPoint(260, 196));
    QWidget& panel = windows().Find<QWidget>("Panel1");
    // Panel1 starts just under the menu bar and reaches the window's last row, so its bottom()
    // equals height() − 1.
    QCOMPARE(panel.geometry(),
             QRect(QPoint(0, windows().Find<QMenuBar>("MainMenu").height()), QSize(451, 319)));
    QCOMPARE(panel.geometry().bottom(), main.height() - 1);
    QVERIFY(!main.windowIcon().isNull());
    for (TEdit* field : main.findChildren<TEdit*>())
      QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    QCOMPARE(QApplication::focusWidget(), &windows().Find("Bar"));
    // The result field starts disabled, and Calculate writes it.
    QVERIFY(!windows().Find("DesignStressBox").isEnabled());
  }

  void ComponentsStandWhereDesigned_data() {
    // Each row names a widget, the parent it must sit in, and its geometry in that parent's
    // coordinates. Nested boxes such as Panel3 inside GroupBox1 are therefore checked against
    // their own parent.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Pressure") << "Pressure"
                              << "Panel1" << QRect(12, 12, 125, 105);
    QTest::newRow("Stress") << "Stress"
                            << "Panel1" << QRect(280, 12, 153, 105);
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "Panel1" << QRect(12, 128, 421, 169);
    QTest::newRow("Panel3") << "Panel3"
                            << "GroupBox1" << QRect(148, 28, 120, 97);
    QTest::newRow("Bar") << "Bar"
                         << "Pressure" << QRect(40, 28, 77, 24);
    QTest::newRow("FarBox") << "FarBox"
                            << "Temperature" << QRect(32, 60, 77, 24);
    QTest::newRow("KsiBox") << "KsiBox"
                            << "Stress" << QRect(64, 60, 77, 24);
    QTest::newRow("DesignStressBox") << "DesignStressBox"
                                     << "Panel4" << QRect(56, 64, 57, 24);
    QTest::newRow("Button1") << "Button1"
                             << "GroupBox1" << QRect(332, 132, 75, 25);
  }
  void ComponentsStandWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QWidget& component = windows().Find<QWidget>(qPrintable(name));
    QCOMPARE(component.parentWidget()->objectName(), parent);
    QCOMPARE(component.geometry(), geometry);
  }

  // Labels fit their text from their designed left edge.
  void LabelsShowTheirCaptions_data() {
    // "position" is the designed top-left corner and "pixels" the font's pixel size. The width
    // only has to hold the caption's advance, so a label may grow to the right but must not move.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("pixels");
    QTest::newRow("Label1") << "Label1"
                            << "Bar" << QPoint(8, 28) << 16;
    QTest::newRow("Label3") << "Label3" << u"°C"_qs << QPoint(8, 28) << 16;
    QTest::newRow("Label4") << "Label4" << u"°F"_qs << QPoint(8, 60) << 16;
    QTest::newRow("Label5") << "Label5" << u"N/mm²"_qs << QPoint(8, 28) << 16;
    QTest::newRow("Label8") << "Label8"
                            << "Upper Values" << QPoint(3, 4) << 13;
    QTest::newRow("Label15") << "Label15"
                             << "Stress" << QPoint(8, 64) << 13;
  }
  void LabelsShowTheirCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(int, pixels);
    auto& label = windows().Find<QLabel>(qPrintable(name));
    QCOMPARE(label.text(), caption);
    QCOMPARE(label.pos(), position);
    QVERIFY(label.width() >= label.fontMetrics().horizontalAdvance(caption));
    QCOMPARE(QFontInfo(label.font()).pixelSize(), pixels);
    QVERIFY(label.font().bold());
    // With autoFillBackground, each label paints its own Window colour behind the text.
    QVERIFY(label.autoFillBackground());
  }

  void FontsFollowTheForm_data() {
    // The "TMain" row stands for the window itself, which is read through main() rather than Find.
    // Its 11-pixel regular font differs from the 13-pixel bold font of its children.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("window") << "TMain" << 11 << false;
    QTest::newRow("group box") << "Temperature" << 13 << true;
    QTest::newRow("edit field") << "NewtonBox" << 13 << true;
    QTest::newRow("button") << "Button1" << 13 << true;
  }
  void FontsFollowTheForm() {
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QWidget& widget = name == "TMain" ? windows().main() : windows().Find<QWidget>(qPrintable(name));
    QCOMPARE(widget.font().pixelSize(), pixels);
    QCOMPARE(widget.font().bold(), bold);
    QCOMPARE(widget.font().family(), "MS Sans Serif");
  }

  void ColoursFollowTheForm() {
    // The window and the boxes use two different greens: (0, 193, 0) for the window and (0, 196,
    // 0) for panels, group boxes and labels.
    const QColor window_green(0, 193, 0);
    const QColor box_green(0, 196, 0);
    QCOMPARE(windows().main().palette().color(QPalette::Window), window_green);
    for (const char* name : {"Panel1", "Pressure", "GroupBox1", "Panel4", "Label6", "Label9"}) {
      QCOMPARE(windows().Find<QWidget>(name).palette().color(QPalette::Window), box_green);
    }
    // The disabled result field takes the application's tooltip base colour as its background.
    QCOMPARE(windows().Find("DesignStressBox").palette().color(QPalette::Disabled, QPalette::Base),
             QApplication::palette().color(QPalette::ToolTipBase));
    // Drawn: the inside of a group box, below its fields, shows the box green.
    const QImage pressure = windows().Find<QWidget>("Pressure").grab().toImage();
    // Pressure is 125 × 105, so the point (100, 95) lies inside it, near its lower right and below
    // Bar's row. The pixel shows the box green is actually painted.
    QCOMPARE(pressure.pixelColor(100, 95), box_green);
  }

  void TabCycleRunsInDesignedOrder() {
    // Starting from Bar, twelve Tabs visit every listed field and the button and come back to Bar;
    // the disabled DesignStressBox is not among them. Backtab from Bar then goes to Button1, the
    // stop before it.
    const QStringList cycle{"Psi",           "CelBox",        "FarBox",       "NewtonBox",
                            "KsiBox",        "LowTempBox",    "LowStressBox", "HighTempBox",
                            "HighStressBox", "DesignTempBox", "Button1",      "Bar"};
    QStringList visited;
    for (qsizetype step = 0; step < cycle.size(); ++step) {
      windows().Click(Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, cycle);
    windows().Click(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), "Button1");
  }

  void KeyboardEntrySelectsAllMouseEntryDoesNot() {
    TEdit& low_temp = windows().Find("LowTempBox");
    low_temp.WriteText("20");
    windows().Find("DesignTempBox").setFocus();
    // The click at (50, 12) falls inside the 77 × 24 field. Entering by mouse leaves the text
    // unselected, while entering by Tab from KsiBox, the stop before LowTempBox, selects all of
    // it.
    QTest::mouseClick(&low_temp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    QCOMPARE(QApplication::focusWidget(), &low_temp);
    QVERIFY(!low_temp.hasSelectedText());
    windows().Find("KsiBox").setFocus();
    windows().Click(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &low_temp);
    QCOMPARE(low_temp.selectedText(), "20");
  }

  void CalculateWritesTheDesignStress_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("Space on the button") << "space";
    QTest::newRow("Enter on the button") << "enter";
  }
  void CalculateWritesTheDesignStress() {
    QFETCH(QString, trigger);
    // With points (20, 100) and (100, 137.9), a design temperature of 50 lies 30 of 80 along, so
    // 100 + 30 / 80 × 37.9 = 114.2125. The expected text is how the program writes that result.
    FillInterpolation("20", "100", "100", "137.9", "50");
    auto& button = windows().Find<QPushButton>("Button1");
    if (trigger == "mouse") {
      QTest::mouseClick(&button, Qt::LeftButton);
    } else {
      button.setFocus();
      // Space and Return both press the button that has focus.
      windows().Click(trigger == "space" ? Qt::Key_Space : Qt::Key_Return);
    }
    QCOMPARE(windows().Find("DesignStressBox").text(), "114.212497711182");
  }

  void EnterInAFieldDoesNotCalculate() {
    FillInterpolation("20", "100", "100", "137.9", "50");
    windows().Find("DesignTempBox").setFocus();
    // Return in a field does not press Button1, so the result field stays empty.
    windows().Click(Qt::Key_Return);
    QCOMPARE(windows().Find("DesignStressBox").text(), "");
  }

  void CalculateErrorLeavesTheResultAlone_data() {
    QTest::addColumn<QString>("low_temp");
    QTest::addColumn<QString>("low_stress");
    QTest::addColumn<QString>("high_temp");
    QTest::addColumn<QString>("high_stress");
    QTest::addColumn<QString>("error");
    // Equal temperatures leave nothing to divide by. If the stresses are equal as well, the
    // operation becomes zero over zero and reports an invalid operation instead. An empty stress
    // fails as soon as it is read.
    QTest::newRow("equal temperatures") << "20"
                                        << "100"
                                        << "20"
                                        << "137.9"
                                        << "Floating point division by zero";
    QTest::newRow("equal points") << "20"
                                  << "100"
                                  << "20"
                                  << "100"
                                  << "Invalid floating point operation";
    QTest::newRow("empty stress") << "20"
                                  << ""
                                  << "100"
                                  << "137.9"
                                  << "'' is not a valid floating point value";
  }
  void CalculateErrorLeavesTheResultAlone() {
    QFETCH(QString, low_temp);
    QFETCH(QString, low_stress);
    QFETCH(QString, high_temp);
    QFETCH(QString, high_stress);
    QFETCH(QString, error);
    TEdit& result = windows().Find("DesignStressBox");
    // The result field holds a written "7" beforehand, to show that a failed Calculate writes
    // nothing. The reported errors must be exactly the one expected message.
    result.WriteText("7");
    FillInterpolation(low_temp, low_stress, high_temp, high_stress, "50");
    QTest::mouseClick(&windows().Find<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(windows().TakeReportedErrors(), QStringList{error});
    QCOMPARE(result.text(), "7");
  }

  void MenuBarHoldsTwoCommands() {
    const QList<QAction*> commands = windows().Find<QMenuBar>("MainMenu").actions();
    // The menu bar holds exactly two top-level actions, Exit and then About, each a plain command
    // with no submenu, shortcut or check state.
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[0]->objectName(), "Exit1");
    QCOMPARE(commands[0]->text(), "&Exit");
    QCOMPARE(commands[1]->objectName(), "About1");
    QCOMPARE(commands[1]->text(), "&About");
    for (QAction* command : commands) {
      QVERIFY(command->menu() == nullptr);
      QVERIFY(command->shortcut().isEmpty());
      QVERIFY(!command->isCheckable());
    }
  }

  void AltAShowsTheAboutWindow() {
    // "&About" makes A the mnemonic, so Alt+A triggers the command even though it has no shortcut.
    windows().Click(Qt::Key_A, Qt::AltModifier);
    QVERIFY(windows().about().isVisible());
  }

 private:
  // Writes the five interpolation fields with WriteText instead of typing into them, so no key
  // event reaches them.
  void FillInterpolation(const QString& low_temp, const QString& low_stress, const QString& high_temp,
                         const QString& high_stress, const QString& design_temp) {
    windows().Find("LowTempBox").WriteText(low_temp);
    windows().Find("LowStressBox").WriteText(low_stress);
    windows().Find("HighTempBox").WriteText(high_temp);
    windows().Find("HighStressBox").WriteText(high_stress);
    windows().Find("DesignTempBox").WriteText(design_temp);
  }
};

}  // namespace quarnel::test

// QTEST_MAIN builds the application object and runs each private slot, calling every _data slot
// before its test.
QTEST_MAIN(quarnel::test::MainWindowTest)
#include "main_window_test.moc"
