// Windows open wholly on the screen at any scale: at their designed place
// where they fit, moved in as little as needed where they do not. The
// windows here open on a 1280 x 1024 screen at twice the scale, which holds
// 640 x 512 device-independent pixels.
#include "windows/forms/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include "tests/windows/window_fixture.h"

namespace quarnel::test {

class ScreenFitTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void FitOnScreenMovesInAsLittleAsNeeded_data() {
    QTest::addColumn<QPoint>("designed");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("fits where designed") << QPoint(260, 196) << QSize(453, 362) << screen << QPoint(260, 196);
    QTest::newRow("fits exactly") << QPoint(827, 662) << QSize(453, 362) << screen << QPoint(827, 662);
    QTest::newRow("over the right edge")
        << QPoint(260, 196) << QSize(453, 362) << QRect(0, 0, 640, 1024) << QPoint(187, 196);
    QTest::newRow("over the bottom edge")
        << QPoint(260, 196) << QSize(453, 362) << QRect(0, 0, 1280, 512) << QPoint(260, 150);
    QTest::newRow("over both") << QPoint(260, 196) << QSize(453, 362) << QRect(0, 0, 640, 512)
                               << QPoint(187, 150);
    QTest::newRow("left of a panel at the left")
        << QPoint(10, 196) << QSize(453, 362) << QRect(48, 0, 1232, 1024) << QPoint(48, 196);
    QTest::newRow("above a panel at the top")
        << QPoint(260, 10) << QSize(453, 362) << QRect(0, 30, 1280, 994) << QPoint(260, 30);
    QTest::newRow("larger than the area keeps its corner on it")
        << QPoint(260, 196) << QSize(900, 700) << QRect(0, 0, 640, 512) << QPoint(0, 0);
  }
  void FitOnScreenMovesInAsLittleAsNeeded() {
    QFETCH(QPoint, designed);
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(FitOnScreen(designed, frame, available), placed);
  }

  void ScreenIsTheSmallOne() {
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 640, 512));
  }

  // The main window is 451 wide and some 340 high: from (260, 196) it would
  // reach past both edges, so it goes left and up until it touches them.
  void MainWindowOpensWhollyOnTheScreen() {
    const QRect frame = windows().main().frameGeometry();
    const QRect available = windows().main().screen()->availableGeometry();
    QVERIFY2(available.contains(frame), qPrintable(RectText(frame)));
    QCOMPARE(frame.right(), available.right());
    QCOMPARE(frame.bottom(), available.bottom());
  }

  void AboutWindowOpensWhollyOnTheScreen() {
    TAboutForm& about = windows().about();
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QRect frame = about.frameGeometry();
    const QRect available = about.screen()->availableGeometry();
    QVERIFY2(available.contains(frame), qPrintable(RectText(frame)));
    QCOMPARE(frame.right(), available.right());
    QCOMPARE(frame.bottom(), available.bottom());
    QCOMPARE(about.size(), QSize(405, 274));
  }

 private:
  static QString RectText(const QRect& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
  }
};

}  // namespace quarnel::test

int main(int argc, char* argv[]) {
  // The offscreen platform's screen, as its configuration file describes it.
  QTemporaryFile screens;
  if (!screens.open()) qFatal("no configuration file for the offscreen platform");
  screens.write(R"({"screens": [{"name": "large scale", "x": 0, "y": 0, "width": 1280, "height": 1024,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  quarnel::test::ScreenFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
