// The About window: its form, and how "About" and closing show and hide it.
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include "tests/windows/window_fixture.h"

namespace quarnel::test {

class AboutWindowTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void IsAPlainFixedSizeWindowCreatedHidden() {
    TAboutForm& about = windows().about();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.windowTitle(), "AboutForm");
    QCOMPARE(about.parentWidget(), nullptr);
    QCOMPARE(about.windowType(), Qt::Window);
    QCOMPARE(about.windowModality(), Qt::NonModal);
    QVERIFY(!(about.windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint)));
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(about.minimumSize(), QSize(405, 274));
    QCOMPARE(about.maximumSize(), QSize(405, 274));
  }

  void AboutShowsItActiveAtItsDesignedPlace() {
    TriggerAbout();
    TAboutForm& about = windows().about();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QCOMPARE(about.pos(), QPoint(286, 245));
    QCOMPARE(about.size(), QSize(405, 274));
    QVERIFY(windows().main().isEnabled());  // not modal
  }

  // Shown behind the main window, it stays there: "About" changes nothing.
  void AboutWhileShownChangesNothing() {
    TriggerAbout();
    TAboutForm& about = windows().about();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    about.move(300, 310);
    windows().main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows().main()));
    TriggerAbout();
    // A negative wait: long enough for an activation to arrive on a busy machine.
    constexpr int kNoActivationWithinMs = 1000;
    QVERIFY(!QTest::qWaitForWindowActive(&about, kNoActivationWithinMs));
    QVERIFY(windows().main().isActiveWindow());
    QCOMPARE(about.pos(), QPoint(300, 310));
  }

  // Some window managers offer to minimise it; "About" brings it back.
  void AboutBringsItBackFromMinimised() {
    TriggerAbout();
    TAboutForm& about = windows().about();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    about.showMinimized();
    QTRY_VERIFY(about.isMinimized());
    TriggerAbout();
    QTRY_COMPARE(about.windowState(), Qt::WindowNoState);
    QVERIFY(about.isVisible());
    QCOMPARE(about.pos(), QPoint(286, 245));
  }

  void ClosingHidesItAndAboutBringsItBackWhereItWas() {
    TriggerAbout();
    TAboutForm& about = windows().about();
    about.move(300, 310);
    QVERIFY(about.close());
    QVERIFY(!about.isVisible());
    QVERIFY(windows().main().isVisible());
    TriggerAbout();
    QVERIFY(about.isVisible());
    QCOMPARE(about.pos(), QPoint(300, 310));
  }

  // Escape closes it as its close box does, so that a keyboard user can;
  // Enter does nothing.
  void EscapeClosesItEnterDoesNothing() {
    TriggerAbout();
    TAboutForm& about = windows().about();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(about.windowHandle(), Qt::Key_Return);
    QVERIFY(about.isVisible());
    QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
    QVERIFY(!about.isVisible());
  }

  // A window manager that maximises it, or shows it full screen, although
  // it asks for neither: it comes back to its normal state at its size.
  void IsNeverMaximised() {
    TriggerAbout();
    TAboutForm& about = windows().about();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QSize size = about.size();
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
      about.windowHandle()->setWindowStates(state);
      QCOMPARE(about.windowHandle()->windowStates(), Qt::WindowNoState);
      QCOMPARE(about.size(), size);
    }
  }

  // The references name the windows only while they exist.
  void DestroyedWindowsClearTheirReferences() {
    QCOMPARE(AboutForm, &windows().about());
    {
      TAboutForm second;
      AboutForm = &second;
    }
    QCOMPARE(AboutForm, nullptr);
    AboutForm = &windows().about();
    auto* main = new TMain;
    Main = main;
    delete main;
    QCOMPARE(Main, nullptr);
    Main = &windows().main();
  }

  void AboutWithoutAnAboutWindowDoesNothing() {
    AboutForm = nullptr;
    TriggerAbout();
    QCOMPARE(windows().TakeReportedErrors(), QStringList());
    QVERIFY(!windows().about().isVisible());
    AboutForm = &windows().about();
  }

  // Sized to its text when the window is shown.
  void TitleIsOneLineOfBoldType() {
    TriggerAbout();
    QVERIFY(QTest::qWaitForWindowExposed(&windows().about()));
    auto* title = windows().about().findChild<QLabel*>("Label1");
    QVERIFY(title != nullptr);
    QCOMPARE(title->text(), "Quarnel - Version 2.1");
    QCOMPARE(title->x(), 81);
    QCOMPARE(title->y(), 80);
    QCOMPARE(QFontInfo(title->font()).pixelSize(), 21);
    QVERIFY(title->font().bold());
    QVERIFY(title->width() >= title->fontMetrics().horizontalAdvance(title->text()));
    QVERIFY(title->height() < 2 * title->fontMetrics().height());
  }

  // Drawn: the picture unscaled from the top-left of its area and clipped to
  // it, the rules one pixel high and black, all else silver.
  void DrawsPictureAndRules() {
    const QImage form = windows().about().grab().toImage();
    const QImage picture(":/quarnel/about.bmp");
    QCOMPARE(picture.size(), QSize(360, 55));
    const QColor silver(192, 192, 192);
    const QColor black(0, 0, 0);
    const QPoint area(76, 12);
    QCOMPARE(form.pixelColor(area), picture.pixelColor(0, 0));
    QCOMPARE(form.pixelColor(area + QPoint(244, 54)), picture.pixelColor(244, 54));
    QCOMPARE(form.pixelColor(area + QPoint(245, 20)), silver);  // column 246 on is cut
    QCOMPARE(form.pixelColor(area + QPoint(100, 56)), silver);  // the area's two bottom rows
    for (int top : {136, 230}) {
      QCOMPARE(form.pixelColor(8, top), black);
      QCOMPARE(form.pixelColor(397, top), black);
      QCOMPARE(form.pixelColor(398, top), silver);
      QCOMPARE(form.pixelColor(200, top - 1), silver);
      QCOMPARE(form.pixelColor(200, top + 1), silver);
    }
  }

 private:
  void TriggerAbout() { windows().main().findChild<QAction*>("About1")->trigger(); }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::AboutWindowTest)
#include "about_window_test.moc"
