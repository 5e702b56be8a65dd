// The main window: its form (geometry, colours, fonts, captions), keyboard
// navigation, "Calculate" and the menu.
#include <QAction>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "tests/windows/window_fixture.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

// Each private slot runs as its own test against the form that the WindowsTest fixture serves
// through windows(); the _data slots feed rows to the slot of the same name, which fetches each
// column by name and type.
class MainWindowTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void OpensAsDesigned() {
    TMain& main = windows().main();
    QCOMPARE(main.windowTitle(), "Quarnel v2.1");
    QCOMPARE(main.pos(), QPoint(260, 196));
    QWidget& panel = windows().Find<QWidget>("Panel1");
    // The panel starts directly under the menu bar, so its top equals the menu bar's height; the
    // window's height is the menu bar's plus the panel's 319.
    QCOMPARE(panel.geometry(),
             QRect(QPoint(0, windows().Find<QMenuBar>("MainMenu").height()), QSize(451, 319)));
    // QRect::bottom() is top + height - 1, so this holds only when the panel reaches the window's
    // last pixel row.
    QCOMPARE(panel.geometry().bottom(), main.height() - 1);
    QVERIFY(!main.windowIcon().isNull());
    for (TEdit* field : main.findChildren<TEdit*>())
      QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    // Focus starts on Bar; TabCycleRunsInDesignedOrder relies on this, since its twelve Tabs end
    // back on Bar.
    QCOMPARE(QApplication::focusWidget(), &windows().Find("Bar"));
    // The result field: read-only, out of the tab cycle until it holds a result.
    TEdit& result = windows().Find("DesignStressBox");
    QVERIFY(result.isEnabled() && result.isReadOnly());
    // With NoFocus, Tab skips the result field; ResultIsReachedWithTabAfterCalculate shows
    // Calculate bringing it into the cycle.
    QCOMPARE(result.focusPolicy(), Qt::NoFocus);
  }

  // Labels fit their text from their designed left edge.
  void LabelsShowTheirCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("pixels");
    QTest::newRow("Label1") << "Label1"
                            << "Bar" << QPoint(8, 28) << 16;
    // The u""_s literals keep the degree and superscript signs as UTF-16, so the comparison with
    // the label's QString is exact.
    QTest::newRow("Label3") << "Label3" << u"°C"_s << QPoint(8, 28) << 16;
    QTest::newRow("Label4") << "Label4" << u"°F"_s << QPoint(8, 60) << 16;
    QTest::newRow("Label5") << "Label5" << u"N/mm²"_s << QPoint(8, 28) << 16;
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
    // QWidget::pos() is relative to the label's parent, so labels in different boxes can share (8,
    // 28).
    QCOMPARE(label.pos(), position);
    QVERIFY(label.width() >= label.fontMetrics().horizontalAdvance(caption));
    // QFontInfo gives the size the font actually resolved to, which also works when the font was
    // set in points.
    QCOMPARE(QFontInfo(label.font()).pixelSize(), pixels);
    QVERIFY(label.font().bold());
    QVERIFY(label.autoFillBackground());
  }

  void FontsFollowTheForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("window, on the panel below the menu bar") << "Panel1" << 11 << false;
    QTest::newRow("group box") << "Temperature" << 13 << true;
    QTest::newRow("edit field") << "NewtonBox" << 13 << true;
    QTest::newRow("button") << "Button1" << 13 << true;
  }
  void FontsFollowTheForm() {
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QWidget& widget = windows().Find<QWidget>(qPrintable(name));
    // QFont::pixelSize() returns -1 for a font sized in points, so this also checks that the form
    // sets these fonts in pixels.
    QCOMPARE(widget.font().pixelSize(), pixels);
    QCOMPARE(widget.font().bold(), bold);
    QCOMPARE(widget.font().family(), "MS Sans Serif");
  }

  // The menu bar takes the desktop's menu font, as the menus do, whatever
  // its size; the form keeps its own.
  void MenuBarFollowsTheDesktopMenuFont() {
    auto& menu_bar = windows().Find<QMenuBar>("MainMenu");
    const int designed_height = menu_bar.sizeHint().height();
    QFont desktop = QApplication::font();
    desktop.setPointSize(24);
    // Setting a font for the class name "QMenuBar" applies to every menu bar, the way a desktop
    // menu font would.
    QApplication::setFont(desktop, "QMenuBar");
    QCOMPARE(menu_bar.font().pointSize(), 24);
    // The 24-point font must make the menu bar more than 10 pixels taller than its designed
    // height; the message shows that height if it does not.
    QVERIFY2(menu_bar.sizeHint().height() > designed_height + 10,
             qPrintable(QString::number(designed_height)));
    // The form's own fonts stay at 13 pixels, so the application-wide change reached only the menu
    // bar.
    QCOMPARE(QFontInfo(windows().Find("Bar").font()).pixelSize(), 13);
    QCOMPARE(QFontInfo(windows().Find<QLabel>("Label7").font()).pixelSize(), 13);
  }

  void ColoursFollowTheForm() {
    // The window green and the box green differ by 3 in the green channel only, so an exact
    // comparison separates them.
    const QColor window_green(0, 193, 0);
    const QColor box_green(0, 196, 0);
    QCOMPARE(windows().main().palette().color(QPalette::Window), window_green);
    for (const char* name : {"Panel1", "Pressure", "GroupBox1", "Panel4", "Label6", "Label9"}) {
      QCOMPARE(windows().Find<QWidget>(name).palette().color(QPalette::Window), box_green);
    }
    // The result field's disabled base colour is the tooltip base of the application palette.
    QCOMPARE(windows().Find("DesignStressBox").palette().color(QPalette::Disabled, QPalette::Base),
             QApplication::palette().color(QPalette::ToolTipBase));
    // Drawn: the inside of a group box, below its fields, shows the box green.
    const QImage pressure = windows().Find<QWidget>("Pressure").grab().toImage();
    // (100, 95) is taken as a point inside the box and below its fields, so the green is the box's
    // own fill.
    QCOMPARE(pressure.pixelColor(100, 95), box_green);
  }

  // Drawn: each caption stands on its box's top edge, indented, with the
  // frame line broken behind it and a gap on either side; nothing of it
  // touches the left frame line.
  void GroupBoxCaptionsStandOnTheFrame_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Pressure", "Temperature", "Stress", "GroupBox1"}) QTest::newRow(name) << name;
  }
  void GroupBoxCaptionsStandOnTheFrame() {
    QFETCH(QString, name);
    auto& box = windows().Find<QGroupBox>(qPrintable(name));
    const QImage image = box.grab().toImage();
    const QColor box_green = box.palette().color(QPalette::Window);
    const QColor ink = box.palette().color(QPalette::WindowText);
    // The frame's top edge: the first row that is not green at the right.
    const int right = image.width() - 4;
    int frame_top = 0;
    while (frame_top < image.height() / 2 && image.pixelColor(right, frame_top) == box_green) ++frame_top;
    const QColor line = image.pixelColor(right, frame_top);
    // Twenty rows below the top line, column 0 must be the left frame line in the same colour.
    QCOMPARE(image.pixelColor(0, frame_top + 20), line);  // the left line
    // The caption's ink, in the rows above the first field.
    int first = image.width();
    int last = -1;
    // The caption is centred on the frame line, so rows 0 to 2 * frame_top + 1 cover its ink above
    // and below the line.
    for (int y = 0; y < 2 * frame_top + 2; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != ink) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    QVERIFY2(last >= 0, "no caption drawn");
    // At least 4 pixels of indent keep the caption clear of the left line.
    QVERIFY2(first >= 4, qPrintable(QString("caption ink at x %1").arg(first)));
    // The range reaches one pixel past each end of the ink, so the break leaves a gap on both
    // sides.
    for (int x = first - 1; x <= last + 1; ++x) {
      QVERIFY2(image.pixelColor(x, frame_top) != line, qPrintable(QString("line at x %1").arg(x)));
    }
    // At x 2 the line is still drawn, so it starts before the caption.
    QCOMPARE(image.pixelColor(2, frame_top), line);
    // The line resumes shortly after the caption's last letter.
    int resumes = last + 2;
    while (resumes < last + 16 && image.pixelColor(resumes, frame_top) != line) ++resumes;
    QCOMPARE(image.pixelColor(resumes, frame_top), line);
  }

  // Drawn: every edit field sunken, two pixels dark above and left and light
  // below and right, in two tones; the result field too.
  void EditFieldsHaveASunkenBorder_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Bar", "KsiBox", "LowTempBox", "DesignTempBox", "DesignStressBox"})
      QTest::newRow(name) << name;
  }
  void EditFieldsHaveASunkenBorder() {
    QFETCH(QString, name);
    TEdit& field = windows().Find(qPrintable(name));
    const QImage image = field.grab().toImage();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Ring 0 is the outermost pixel row and column, and ring 1 is the next one in.
    for (int ring : {0, 1}) {
      const QColor above = image.pixelColor(right / 2, ring);
      const QColor left = image.pixelColor(ring, bottom / 2);
      const QColor below = image.pixelColor(right / 2, bottom - ring);
      const QColor right_side = image.pixelColor(right - ring, bottom / 2);
      // A sunken look needs the top and left sides in one colour and the bottom and right sides in
      // another, with the top and left darker.
      QCOMPARE(above, left);
      QCOMPARE(below, right_side);
      QVERIFY2(above.lightness() < below.lightness(), qPrintable(QString("ring %1").arg(ring)));
    }
    // Rows 0 and 1 differ, so the two rings are two tones and not one thick line.
    QVERIFY(image.pixelColor(right / 2, 0) != image.pixelColor(right / 2, 1));
    // Row 2 is the first pixel inside the border, so it shows the base colour of the group that
    // matches the field's enabled state.
    QCOMPARE(
        image.pixelColor(right / 2, 2),
        field.palette().color(field.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
  }

  // Drawn at twice the scale: each of the border's two rings is two device
  // pixels wide, as the group boxes' and panels' lines are.
  void EditFieldBordersScaleWithTheDisplay() {
    TEdit& field = windows().Find("Bar");
    // A buffer of twice the size with a device pixel ratio of 2 makes render() paint at double
    // scale, so each logical pixel covers 2 by 2 device pixels.
    QImage image(field.size() * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    field.render(&image);
    const int middle = image.width() / 2;
    const int bottom = image.height() - 1;
    QCOMPARE(image.pixelColor(middle, 1), image.pixelColor(middle, 0));
    QCOMPARE(image.pixelColor(middle, 3), image.pixelColor(middle, 2));
    // Rows 0 to 1 are ring 0 and rows 2 to 3 are ring 1, and the two must differ; row 4 is already
    // inside the border.
    QVERIFY(image.pixelColor(middle, 2) != image.pixelColor(middle, 0));
    QCOMPARE(image.pixelColor(1, bottom / 2), image.pixelColor(0, bottom / 2));
    QCOMPARE(image.pixelColor(middle, bottom - 1), image.pixelColor(middle, bottom));
    QCOMPARE(image.pixelColor(middle, bottom - 3), image.pixelColor(middle, bottom - 2));
    QCOMPARE(image.pixelColor(middle, 4), field.palette().color(QPalette::Base));
  }

  // Drawn: the panel behind the boxes has a single-line border in the text
  // colour around a raised bevel one pixel wide.
  void PanelHasABorderAroundARaisedBevel() {
    QWidget& panel = windows().Find<QWidget>("Panel1");
    const QImage image = panel.grab().toImage();
    const QPalette& palette = panel.palette();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Points on all four edges, including the corners (0, 0) and (right, bottom), must be in the
    // text colour.
    for (const QPoint& edge : {QPoint(0, 0), QPoint(right, bottom), QPoint(200, 0), QPoint(0, 200)})
      QCOMPARE(image.pixelColor(edge), palette.color(QPalette::WindowText));
    QCOMPARE(image.pixelColor(200, 1), palette.color(QPalette::Light));
    QCOMPARE(image.pixelColor(1, 200), palette.color(QPalette::Light));
    // The palette derives Dark in another colour model: compare the values.
    QCOMPARE(image.pixel(200, bottom - 1), palette.color(QPalette::Dark).rgb());
    QCOMPARE(image.pixel(right - 1, 200), palette.color(QPalette::Dark).rgb());
    // Row 2 lies inside the one-pixel bevel and shows the panel's plain fill.
    QCOMPARE(image.pixelColor(200, 2), palette.color(QPalette::Window));
  }

  void MenuBarHasTheDesktopMenuColour() {
    auto& menu_bar = windows().Find<QMenuBar>("MainMenu");
    const QImage image = menu_bar.grab().toImage();
    // QApplication::palette(widget) gives the palette for the menu bar's class, not the form's
    // green.
    const QColor desktop = QApplication::palette(&menu_bar).color(QPalette::Window);
    QVERIFY(desktop != windows().main().palette().color(QPalette::Window));
    // The sample is taken near the right end, halfway down, where no command's text is drawn.
    QCOMPARE(image.pixelColor(image.width() - 10, image.height() / 2), desktop);
  }

  void TabCycleRunsInDesignedOrder() {
    const QStringList cycle{"Psi",           "CelBox",        "FarBox",       "NewtonBox",
                            "KsiBox",        "LowTempBox",    "LowStressBox", "HighTempBox",
                            "HighStressBox", "DesignTempBox", "Button1",      "Bar"};
    QStringList visited;
    // There is one Tab per expected name, starting from Bar, which holds the focus when the form
    // opens.
    for (qsizetype step = 0; step < cycle.size(); ++step) {
      windows().Click(Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, cycle);
    // Backtab from Bar wraps back to Button1, the last field before it in the cycle.
    windows().Click(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), "Button1");
  }

  // From the first result on, Tab after "Calculate" reaches the result, with
  // its text selected for copying; it stays read-only.
  void ResultIsReachedWithTabAfterCalculate() {
    // For comparison, a straight line through (20, 100) and (100, 137.9) gives 100 + 30 × 37.9 /
    // 80 ≈ 114.2125 at 50; the test checks the exact text the form writes.
    FillInterpolation("20", "100", "100", "137.9", "50");
    auto& button = windows().Find<QPushButton>("Button1");
    button.setFocus();
    windows().Click(Qt::Key_Space);
    TEdit& result = windows().Find("DesignStressBox");
    QCOMPARE(result.text(), "114.212497711182");
    // Tab from the button reaches the result only now that it holds a value; before this, Tab went
    // from Button1 to Bar.
    windows().Click(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &result);
    QCOMPARE(result.selectedText(), "114.212497711182");
    QApplication::clipboard()->clear();
    windows().Click(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "114.212497711182");
    // Typing and Delete in the read-only field must leave its text as it was.
    windows().Type("9");
    windows().Click(Qt::Key_Delete);
    QCOMPARE(result.text(), "114.212497711182");
    windows().Click(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "Bar");
    windows().Click(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), &result);
  }

  void KeyboardEntrySelectsAllMouseEntryDoesNot() {
    TEdit& low_temp = windows().Find("LowTempBox");
    low_temp.WriteText("20");
    windows().Find("DesignTempBox").setFocus();
    // A mouse click inside the field at (50, 12) gives it the focus without selecting its text.
    QTest::mouseClick(&low_temp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    QCOMPARE(QApplication::focusWidget(), &low_temp);
    QVERIFY(!low_temp.hasSelectedText());
    // KsiBox comes just before LowTempBox in the cycle, so one Tab lands on LowTempBox and selects
    // all of it.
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
    FillInterpolation("20", "100", "100", "137.9", "50");
    auto& button = windows().Find<QPushButton>("Button1");
    if (trigger == "mouse") {
      QTest::mouseClick(&button, Qt::LeftButton);
    } else {
      button.setFocus();
      // Both Space and Return press the focused push button.
      windows().Click(trigger == "space" ? Qt::Key_Space : Qt::Key_Return);
    }
    QCOMPARE(windows().Find("DesignStressBox").text(), "114.212497711182");
  }

  void EnterInAFieldDoesNotCalculate() {
    FillInterpolation("20", "100", "100", "137.9", "50");
    windows().Find("DesignTempBox").setFocus();
    // Return in an edit field must not reach Button1 as a default button.
    windows().Click(Qt::Key_Return);
    QCOMPARE(windows().Find("DesignStressBox").text(), "");
  }

  void CalculateErrorLeavesTheResultAlone_data() {
    QTest::addColumn<QString>("low_temp");
    QTest::addColumn<QString>("low_stress");
    QTest::addColumn<QString>("high_temp");
    QTest::addColumn<QString>("high_stress");
    QTest::addColumn<QString>("error");
    // Equal low and high temperatures leave a zero divisor; with equal stresses as well, the
    // quotient is 0 / 0, which produces the other message.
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
    result.WriteText("7");
    FillInterpolation(low_temp, low_stress, high_temp, high_stress, "50");
    QTest::mouseClick(&windows().Find<QPushButton>("Button1"), Qt::LeftButton);
    // TakeReportedErrors returns the messages the form reported and empties the list, so each row
    // sees only its own error.
    QCOMPARE(windows().TakeReportedErrors(), QStringList{error});
    QCOMPARE(result.text(), "7");
  }

  void MenuBarHoldsTwoCommands() {
    const QList<QAction*> commands = windows().Find<QMenuBar>("MainMenu").actions();
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[0]->objectName(), "Exit1");
    QCOMPARE(commands[0]->text(), "&Exit");
    QCOMPARE(commands[1]->objectName(), "About1");
    QCOMPARE(commands[1]->text(), "&About");
    for (QAction* command : commands) {
      // Both commands are direct actions on the menu bar, with no submenu and no shortcut; the &
      // in their text gives the Alt keys.
      QVERIFY(command->menu() == nullptr);
      QVERIFY(command->shortcut().isEmpty());
      QVERIFY(!command->isCheckable());
    }
  }

  void AltAShowsTheAboutWindow() {
    // Alt+A reaches About1 through the & before A in "&About".
    windows().Click(Qt::Key_A, Qt::AltModifier);
    QVERIFY(windows().about().isVisible());
  }

 private:
  // The fields are written in order through WriteText, with the design temperature last; the
  // callers then press Calculate themselves.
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

// QTEST_MAIN creates the application object and runs every private slot of the class in order.
QTEST_MAIN(quarnel::test::MainWindowTest)
#include "main_window_test.moc"
