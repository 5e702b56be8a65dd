// Every digit a field holds can be read and taken away: inactive and
// disabled text reads at the guideline's contrast, a text wider than its
// field shows whole in a tooltip, and the read-only result field offers
// "Copy".
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <initializer_list>
#include <utility>

#include "tests/windows/window_fixture.h"
#include "windows/readable_colours/readable_colours.h"

namespace quarnel::test {

namespace {

// The colour scheme as it was, but for `colours` in `group`, set while the
// windows are open, as the desktop sets a scheme.
void ChangeScheme(std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours,
                  QPalette::ColorGroup group = QPalette::All) {
  QPalette scheme = QApplication::palette();
  for (const auto& [role, colour] : colours) scheme.setColor(group, role, colour);
  QApplication::setPalette(scheme);
  QCoreApplication::processEvents();
}

}  // namespace

class ReadableFieldsTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void ContrastRatioFollowsTheGuideline_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
    QTest::newRow("white on black, either order") << QColor(255, 255, 255) << QColor(0, 0, 0) << 21.0;
    QTest::newRow("equal colours") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    QTest::newRow("grey 190 on tooltip yellow") << QColor(190, 190, 190) << QColor(255, 255, 220) << 1.822;
    QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(255, 255, 255) << 4.542;
  }
  void ContrastRatioFollowsTheGuideline() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(text, background) - ratio) < 0.001,
             qPrintable(QString::number(ContrastRatio(text, background))));
  }

  // Along greys, where every level between the two lies on the way: the
  // dimmed grey where it reads, otherwise the level nearest to it that
  // reads, and the full colour where none does.
  void ReadableColourStaysNearestTheDimmedOne_data() {
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("dimmed");
    QTest::addColumn<int>("full");
    QTest::newRow("light grey toward black on white") << 255 << 190 << 0;
    QTest::newRow("dark grey toward white on near black") << 30 << 60 << 240;
    QTest::newRow("dimmed grey reads already") << 255 << 80 << 0;
    QTest::newRow("no grey on the way reads") << 128 << 140 << 150;
  }
  void ReadableColourStaysNearestTheDimmedOne() {
    QFETCH(int, background);
    QFETCH(int, dimmed);
    QFETCH(int, full);
    const auto grey = [](int level) { return QColor(level, level, level); };
    const auto reads = [&](int level) {
      return ContrastRatio(grey(level), grey(background)) >= kReadableContrast;
    };
    const QColor chosen = ReadableTextColour(grey(background), grey(dimmed), grey(full));
    QCOMPARE(chosen.red(), chosen.green());
    QCOMPARE(chosen.green(), chosen.blue());
    const int level = chosen.red();
    const int toward_full = full > dimmed ? 1 : -1;
    if (!reads(full)) {
      QCOMPARE(level, full);
      return;
    }
    QVERIFY(reads(level));
    QVERIFY((level - dimmed) * toward_full >= 0 && (full - level) * toward_full >= 0);
    if (level != dimmed) QVERIFY(!reads(level - toward_full));
  }

  // The disabled text reads, and still looks disabled: greyer than the
  // enabled text, or on another background.
  void DisabledTextReads_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("dark_palette");
    QTest::newRow("result field") << "DesignStressBox" << false;
    QTest::newRow("an interpolation field disabled") << "LowTempBox" << false;
    QTest::newRow("a unit field disabled on a dark palette") << "Psi" << true;
  }
  void DisabledTextReads() {
    QFETCH(QString, field);
    QFETCH(bool, dark_palette);
    TEdit& edit = windows().Find(qPrintable(field));
    if (dark_palette) {
      QPalette dark = edit.palette();
      dark.setColor(QPalette::Base, QColor(30, 30, 30));
      dark.setColor(QPalette::Text, QColor(240, 240, 240));
      dark.setColor(QPalette::Disabled, QPalette::Text, QColor(60, 60, 60));
      edit.setPalette(dark);
    }
    edit.setEnabled(false);
    const QPalette& colours = edit.palette();
    const QColor base = colours.color(QPalette::Disabled, QPalette::Base);
    const QColor text = colours.color(QPalette::Disabled, QPalette::Text);
    QVERIFY2(ContrastRatio(text, base) >= kReadableContrast,
             qPrintable(QString::number(ContrastRatio(text, base))));
    QVERIFY(text.rgb() != colours.color(QPalette::Active, QPalette::Text).rgb() ||
            base.rgb() != colours.color(QPalette::Active, QPalette::Base).rgb());

    // Drawn: the text's inked pixels stand out as far.
    edit.WriteText("114.212497711182");
    const QImage image = edit.grab().toImage();
    double strongest = 1;
    for (int y = 3; y < image.height() - 3; ++y) {
      for (int x = 3; x < image.width() - 3; ++x)
        strongest = qMax(strongest, ContrastRatio(image.pixelColor(x, y), base));
    }
    QVERIFY2(strongest >= kReadableContrast, qPrintable(QString::number(strongest)));
  }

  // A window behind another draws its fields in the scheme's inactive
  // colours; where they do not read (qt6ct's airy: grey 50 on grey 150,
  // 4.33:1) the text turns black, and the active text keeps the scheme's
  // colour.
  void InactiveTextReads() {
    ChangeScheme({{QPalette::Base, QColor(150, 150, 150)}, {QPalette::Text, QColor(50, 50, 50)}},
                 QPalette::Inactive);
    for (const char* name : {"Bar", "LowTempBox"}) {
      const QPalette& colours = windows().Find(name).palette();
      QCOMPARE(colours.color(QPalette::Inactive, QPalette::Text), QColor(Qt::black));
      QCOMPARE(colours.color(QPalette::Active, QPalette::Text),
               QApplication::palette().color(QPalette::Active, QPalette::Text));
    }
  }

  // Selected text (a field entered with Tab) reads on the selection colour:
  // the scheme's own where it reads, black where white does not read on
  // Qt's default blue (3.69:1).
  void SelectedTextReads_data() {
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("highlighted_text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("white on Qt's default blue")
        << QColor(48, 140, 198) << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("white on dark blue")
        << QColor(18, 96, 138) << QColor(249, 249, 249) << QColor(249, 249, 249);
  }
  void SelectedTextReads() {
    QFETCH(QColor, highlight);
    QFETCH(QColor, highlighted_text);
    QFETCH(QColor, expected);
    ChangeScheme({{QPalette::Highlight, highlight}, {QPalette::HighlightedText, highlighted_text}});
    for (const char* name : {"Psi", "DesignStressBox"}) {
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        QCOMPARE(windows().Find(name).palette().color(group, QPalette::HighlightedText), expected);
    }
  }

  // The result's colours are the scheme's tooltip pair, or black or white on
  // the tooltip background where the pair does not read.
  void ResultTextReadsOnTheTooltipBackground_data() {
    QTest::addColumn<QColor>("tooltip_base");
    QTest::addColumn<QColor>("tooltip_text");
    QTest::addColumn<QColor>("expected_text");
    QTest::newRow("the default pair") << QApplication::palette().color(QPalette::ToolTipBase)
                                      << QApplication::palette().color(QPalette::ToolTipText)
                                      << QApplication::palette().color(QPalette::ToolTipText);
    // qt6ct's sand: light tooltip text on a light tooltip background.
    QTest::newRow("a pair that does not read")
        << QColor(255, 255, 220) << QColor(255, 255, 255) << QColor(Qt::black);
    QTest::newRow("white on dark, light tooltips kept")
        << QColor(255, 255, 225) << QColor(240, 240, 240) << QColor(Qt::black);
    QTest::newRow("dark tooltips") << QColor(40, 40, 40) << QColor(40, 40, 80) << QColor(Qt::white);
  }
  void ResultTextReadsOnTheTooltipBackground() {
    QFETCH(QColor, tooltip_base);
    QFETCH(QColor, tooltip_text);
    QFETCH(QColor, expected_text);
    ChangeScheme({{QPalette::ToolTipBase, tooltip_base}, {QPalette::ToolTipText, tooltip_text}});
    TEdit& result = windows().Find("DesignStressBox");
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      QCOMPARE(result.palette().color(group, QPalette::Base), tooltip_base);
      QCOMPARE(result.palette().color(group, QPalette::Text), expected_text);
    }
    result.setEnabled(false);  // as under the error box
    QVERIFY(ContrastRatio(result.palette().color(QPalette::Disabled, QPalette::Text),
                          result.palette().color(QPalette::Disabled, QPalette::Base)) >= kReadableContrast);
  }

  // The pointer rests on a field; its tooltip shows the whole text when the
  // field shows only part of it, enabled or not.
  void WideTextShowsWholeInATooltip_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tip");
    QTest::newRow("result") << "DesignStressBox"
                            << "114.212497711182" << true;
    QTest::newRow("psi, fourteen characters") << "Psi"
                                              << "14503798.54962" << true;
    QTest::newRow("psi that fits") << "Psi"
                                   << "14.5038" << false;
    QTest::newRow("result that fits") << "DesignStressBox"
                                      << "7" << false;
  }
  void WideTextShowsWholeInATooltip() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, tip);
    QToolTip::hideText();
    TEdit& edit = windows().Find(qPrintable(field));
    edit.WriteText(text);
    QCOMPARE(edit.ShowsWholeText(), !tip);
    QTest::mouseMove(windows().main().windowHandle(), edit.mapTo(&windows().main(), edit.rect().center()));
    if (tip) {
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), text);
    } else {
      QTest::qWait(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) + 300);
      QVERIFY(!QToolTip::isVisible());
    }
  }

  // The tooltip's text reads on its background in every colour group, as
  // where the scheme's pair does not (qt6ct's sand: black on dark olive).
  void TooltipTextReads() {
    ChangeScheme({{QPalette::ToolTipBase, QColor(63, 63, 54)}, {QPalette::ToolTipText, QColor(Qt::black)}});
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      QCOMPARE(QToolTip::palette().color(group, QPalette::ToolTipBase), QColor(63, 63, 54));
      QCOMPARE(QToolTip::palette().color(group, QPalette::ToolTipText), QColor(Qt::white));
    }
  }

  void ResultFieldOffersCopy() {
    TEdit& result = windows().Find("DesignStressBox");
    result.WriteText("114.212497711182");
    QApplication::clipboard()->clear();
    QTest::mouseClick(windows().main().windowHandle(), Qt::RightButton, Qt::NoModifier,
                      result.mapTo(&windows().main(), result.rect().center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const QList<QAction*> commands = menu->actions();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0]->text(), "&Copy");
    commands[0]->trigger();
    QCOMPARE(QApplication::clipboard()->text(), "114.212497711182");
    menu->close();
    QVERIFY(result.isReadOnly());
    QCOMPARE(result.text(), "114.212497711182");
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::ReadableFieldsTest)
#include "readable_fields_test.moc"
