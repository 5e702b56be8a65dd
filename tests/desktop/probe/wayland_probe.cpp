// Loaded into the built program with LD_PRELOAD by tests/desktop/wayland_smoke.py
// and started by Qt's start-up hook: a compositor without input devices
// delivers no keys, so the probe hands the widgets their key events itself.
// It reports on standard output, one line a step:
//   platform <name>          the platform the program runs on
//   shown <width>x<height>   the main window is exposed, its size
//   Psi <text>               after "1" typed into Bar
// The smoke test then chooses "Exit" over the accessibility bus: without a
// keyboard no window is active, and Alt+E needs an active window.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

void Report(const QString& line) {
  std::printf("%s\n", qUtf8Printable(line));
  std::fflush(stdout);
}

QWidget& MainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("TMain")) return *window;
  }
  qFatal("probe: no main window");
}

void Drive() {
  QWidget& main = MainWindow();
  Report("platform " + QGuiApplication::platformName());
  if (!QTest::qWaitForWindowExposed(&main, 10000)) qFatal("probe: the main window is not exposed");
  Report(QStringLiteral("shown %1x%2").arg(main.width()).arg(main.height()));
  auto* bar = main.findChild<QLineEdit*>("Bar");
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_1);
  Report("Psi " + main.findChild<QLineEdit*>("Psi")->text());
}

void Start() {
  // Queued: runs once the program's event loop does, its windows made.
  QTimer::singleShot(0, qApp, Drive);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
