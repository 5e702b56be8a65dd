// Every text of both windows reads at kReadableContrast at least against
// what it is drawn on, under a light, a dark and a high-contrast colour
// scheme set while the windows are open, measured on the drawn pixels: the
// strongest ink of a text against the commonest colour around it. Each
// measurement is printed, weakest first.
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <algorithm>

#include "tests/windows/window_fixture.h"
#include "windows/readable_colours/readable_colours.h"

namespace quarnel::test {

namespace {

struct Measurement {
  QString what;
  double contrast = 1;
  QColor ink;
  QColor background;
};

Measurement Measure(const QString& what, const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  Measurement measured{what, 1, {}, {}};
  if (counts.isEmpty()) return measured;
  const QRgb commonest = std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; })
                             ->first;
  measured.background = QColor(commonest);
  measured.ink = measured.background;
  for (auto it = counts.constKeyValueBegin(); it != counts.constKeyValueEnd(); ++it) {
    const double contrast = ContrastRatio(QColor(it->first), measured.background);
    if (contrast > measured.contrast) {
      measured.contrast = contrast;
      measured.ink = QColor(it->first);
    }
  }
  return measured;
}

QImage Grab(QWidget& widget, const QRect& part) { return widget.grab(part).toImage(); }

// A new scheme, as the desktop sets it while the program runs; the widgets
// take it up as the events it posts are handled.
void UseScheme(const QPalette& scheme) {
  QApplication::setPalette(scheme);
  QCoreApplication::processEvents();
}

QPalette DarkScheme() {
  QPalette dark(QColor(240, 240, 240), QColor(53, 53, 53), QColor(90, 90, 90), QColor(35, 35, 35),
                QColor(60, 60, 60), QColor(240, 240, 240), Qt::white, QColor(42, 42, 42), QColor(53, 53, 53));
  dark.setColor(QPalette::ToolTipBase, QColor(42, 42, 42));
  dark.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
  return dark;
}

QPalette HighContrastScheme() {
  QPalette contrast(Qt::white, Qt::black, QColor(90, 90, 90), QColor(160, 160, 160), QColor(128, 128, 128),
                    Qt::white, Qt::yellow, Qt::black, Qt::black);
  contrast.setColor(QPalette::ToolTipBase, Qt::black);
  contrast.setColor(QPalette::ToolTipText, Qt::yellow);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    contrast.setColor(QPalette::Disabled, role, QColor(63, 242, 63));
  return contrast;
}

}  // namespace

class ColourSchemesTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void EveryTextReads_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("disabled");
    for (const char* scheme : {"light", "dark", "high contrast"}) {
      QTest::newRow(scheme) << scheme << false;
      QTest::newRow(qPrintable(QString(scheme) + ", main window disabled under the error box"))
          << scheme << true;
    }
  }
  void EveryTextReads() {
    QFETCH(QString, scheme);
    QFETCH(bool, disabled);
    if (scheme == "dark") UseScheme(DarkScheme());
    if (scheme == "high contrast") UseScheme(HighContrastScheme());
    for (TEdit* field : windows().main().findChildren<TEdit*>()) field->WriteText("-17.77778");
    windows().main().setEnabled(!disabled);

    QList<Measurement> measured = MeasureMainWindow(disabled);
    if (!disabled)
      measured << Measure("About title", windows().about().findChild<QLabel*>("Label1")->grab().toImage());
    std::ranges::sort(measured, {}, &Measurement::contrast);
    for (const Measurement& text : measured) {
      qInfo("%5.2f:1  %s, %s on %s", text.contrast, qPrintable(text.what), qPrintable(text.ink.name()),
            qPrintable(text.background.name()));
    }
    for (const Measurement& text : measured)
      QVERIFY2(text.contrast >= kReadableContrast, qPrintable(text.what));
  }

  // On the light scheme the texts on the form's colours keep the scheme's
  // own text colour.
  void LightSchemeKeepsItsTextColour() {
    const QColor scheme_text = QApplication::palette().color(QPalette::WindowText);
    for (const char* name : {"Label1", "Label7", "Label15"})
      QCOMPARE(windows().Find<QLabel>(name).palette().color(QPalette::WindowText), scheme_text);
    QCOMPARE(windows().about().findChild<QLabel*>("Label1")->palette().color(QPalette::WindowText),
             scheme_text);
  }

  // The menu bar and the result field take the new scheme's colours.
  void SchemeColoursFollowAChange() {
    UseScheme(DarkScheme());
    QCOMPARE(windows().Find<QMenuBar>("MainMenu").palette().color(QPalette::Window), QColor(53, 53, 53));
    QCOMPARE(windows().Find("DesignStressBox").palette().color(QPalette::Disabled, QPalette::Base),
             QColor(42, 42, 42));
  }

 private:
  QList<Measurement> MeasureMainWindow(bool disabled) {
    TMain& main = windows().main();
    QList<Measurement> measured;
    for (QGroupBox* box : main.findChildren<QGroupBox*>()) {
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect caption =
          box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      measured << Measure("caption " + box->title(), Grab(*box, caption));
    }
    for (QLabel* label : main.findChildren<QLabel*>())
      measured << Measure("label " + label->text(), label->grab().toImage());
    for (TEdit* field : main.findChildren<TEdit*>())
      measured << Measure("field " + field->objectName(), Grab(*field, field->rect().adjusted(3, 3, -3, -3)));
    // The button and the menu bar are drawn in the scheme's own colours, in
    // its own disabled look while the window is disabled.
    if (disabled) return measured;
    auto& button = windows().Find<QPushButton>("Button1");
    measured << Measure("button Calculate", Grab(button, button.rect().adjusted(4, 4, -4, -4)));
    auto& menu_bar = windows().Find<QMenuBar>("MainMenu");
    for (QAction* command : menu_bar.actions())
      measured << Measure("menu " + command->text(), Grab(menu_bar, menu_bar.actionGeometry(command)));
    return measured;
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::ColourSchemesTest)
#include "colour_schemes_test.moc"
