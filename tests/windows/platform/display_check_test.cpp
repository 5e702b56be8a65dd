// The display check on displays of the test's own: the platforms it takes
// Qt to try, and what it finds on each kind of display, waiting one second
// for an answer; in this process, or, where the check ends the process, in
// a child of it. How the program ends is program_test's.
#include "windows/platform/display_check.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "tests/windows/platform/fake_display.h"
#include "tests/windows/platform/x_server.h"

namespace quarnel::test {

namespace {

// Every setting that chooses or finds a window system.
constexpr const char* kWindowSystemSettings[] = {"QT_QPA_PLATFORM", "DISPLAY",          "WAYLAND_DISPLAY",
                                                 "WAYLAND_SOCKET",  "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

// Sets only the settings given (NAME=VALUE), with "{x}" standing for the
// test's X server and "{fake}" for a fake display's name; puts back the
// test's own when it goes.
class WindowSystemSettings {
 public:
  WindowSystemSettings(const QStringList& settings, const QString& x_display, const QString& fake_display) {
    for (const char* name : kWindowSystemSettings) {
      if (qEnvironmentVariableIsSet(name)) saved_.append({name, qgetenv(name)});
      qunsetenv(name);
    }
    for (QString setting : settings) {
      setting.replace("{x}", x_display).replace("{fake}", fake_display);
      qputenv(qPrintable(setting.section(u'=', 0, 0)), setting.section(u'=', 1).toUtf8());
    }
  }
  ~WindowSystemSettings() {
    for (const char* name : kWindowSystemSettings) qunsetenv(name);
    for (const auto& [name, value] : saved_) qputenv(name, value);
  }

 private:
  QList<std::pair<const char*, QByteArray>> saved_;
};

constexpr int kNoFakeDisplay = -1;

// How a child that ran the check ended.
struct Ended {
  bool exited = false;  // not killed by a signal
  int status = -1;
  std::string errors;  // its standard error
};

// Runs the check in a child process, with no signal pending allowed there
// when `without_signals`, so that no timer can be made. A check that
// returns writes what it found on standard error and ends with status 0.
Ended CheckInAChild(bool without_signals) {
  int errors[2];
  if (pipe(errors) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], STDERR_FILENO);
    if (without_signals) {
      const rlimit none{0, 0};
      setrlimit(RLIMIT_SIGPENDING, &none);
    }
    AnsweredDisplay answered;
    const std::string found = WhyNoDisplayAnswers(answered, std::chrono::seconds(1)) + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, found.data(), found.size());
    _exit(0);
  }
  close(errors[1]);
  Ended ended;
  char buffer[512];
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) ended.errors.append(buffer, got);
  close(errors[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return {};
  ended.exited = WIFEXITED(status);
  ended.status = ended.exited ? WEXITSTATUS(status) : -1;
  return ended;
}

// What the process does with SIGALRM, which the check takes for a while.
struct AlarmHandling {
  void (*handler)(int);
  bool blocked;

  static AlarmHandling Now() {
    struct sigaction action = {};
    sigaction(SIGALRM, nullptr, &action);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return {action.sa_handler, sigismember(&mask, SIGALRM) == 1};
  }
  bool operator==(const AlarmHandling&) const = default;
};

}  // namespace

class DisplayCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!x_server_.Display().isEmpty(), "Xvfb (Debian package xvfb) did not start");
  }

  void PlatformsQtTries_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("platforms");
    QTest::newRow("nothing set: Qt's default") << QStringList() << QStringList{"xcb"};
    QTest::newRow("X11 session") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << QStringList{"xcb"};
    QTest::newRow("WAYLAND_DISPLAY first")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-1"} << QStringList{"wayland", "xcb"};
    QTest::newRow("WAYLAND_DISPLAY set but empty")
        << QStringList{"WAYLAND_DISPLAY="} << QStringList{"wayland", "xcb"};
    QTest::newRow("Wayland session without WAYLAND_DISPLAY")
        << QStringList{"XDG_SESSION_TYPE=wayland"} << QStringList{"wayland", "xcb"};
    QTest::newRow("QT_QPA_PLATFORM over the session")
        << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-1"} << QStringList{"xcb"};
    QTest::newRow("a list with options, empty entries and capitals")
        << QStringList{"QT_QPA_PLATFORM=Wayland-EGL;;xcb:foo=1;offscreen;"}
        << QStringList{"wayland-egl", "xcb", "offscreen"};
    QTest::newRow("empty QT_QPA_PLATFORM counts as unset")
        << QStringList{"QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=wayland-1"} << QStringList{"wayland", "xcb"};
  }
  void PlatformsQtTries() {
    QFETCH(QStringList, settings);
    QFETCH(QStringList, platforms);
    const WindowSystemSettings set(settings, {}, {});
    QStringList tried;
    for (const std::string& platform : quarnel::PlatformsQtTries()) tried << QString::fromStdString(platform);
    QCOMPARE(tried, platforms);
  }

  // "{x}" is the test's X server, which answers; "{fake}" the fake display.
  void WhatTheCheckFinds_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("fake_display");  // a FakeDisplay::Kind, or kNoFakeDisplay
    QTest::addColumn<QString>("missing");
    using enum FakeDisplay::Kind;
    QTest::newRow("nothing set") << QStringList() << kNoFakeDisplay
                                 << "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    QTest::newRow("X display that answers") << QStringList{"DISPLAY={x}"} << kNoFakeDisplay << "";
    QTest::newRow("X display that is not there")
        << QStringList{"DISPLAY=:4711"} << kNoFakeDisplay << "could not connect to the X display :4711";
    QTest::newRow("X display that refuses the client")
        << QStringList{"DISPLAY={fake}"} << int(RefusingX) << "could not connect to the X display {fake}";
    QTest::newRow("DISPLAY that names no display")
        << QStringList{"DISPLAY=nowhere"} << kNoFakeDisplay << "DISPLAY=nowhere names no X display";
    QTest::newRow("screen the X display does not have")
        << QStringList{"DISPLAY={x}.5"} << kNoFakeDisplay << "the X display {x}.5 has no such screen";
    QTest::newRow("Wayland compositor that answers")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY={fake}"} << int(AnsweringWayland) << "";
    QTest::newRow("Wayland compositor that is not there")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=quarnel-nowhere"} << kNoFakeDisplay
        << "no Wayland compositor at quarnel-nowhere (No such file or directory)";
    QTest::newRow("no Wayland compositor, then an X display that answers")
        << QStringList{"WAYLAND_DISPLAY=quarnel-nowhere", "DISPLAY={x}"} << kNoFakeDisplay << "";
    QTest::newRow("Wayland session on X")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY={x}"} << kNoFakeDisplay << "";
    QTest::newRow("neither of two platforms")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=quarnel-nowhere"} << kNoFakeDisplay
        << "no Wayland compositor at quarnel-nowhere (No such file or directory); no X display (DISPLAY is "
           "not "
           "set)";
    QTest::newRow("a socket handed over is left to Qt")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=99"} << kNoFakeDisplay << "";
    // Qt says itself what its other platforms lack.
    QTest::newRow("another platform first")
        << QStringList{"QT_QPA_PLATFORM=offscreen;xcb", "DISPLAY={fake}"} << int(SilentX) << "";
    QTest::newRow("unknown platform") << QStringList{"QT_QPA_PLATFORM=nonsense"} << kNoFakeDisplay << "";
  }
  void WhatTheCheckFinds() {
    QFETCH(QStringList, settings);
    QFETCH(int, fake_display);
    QFETCH(QString, missing);
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    std::optional<FakeDisplay> display;
    if (fake_display != kNoFakeDisplay) {
      display.emplace(FakeDisplay::Kind(fake_display), runtime_folder.path());
      QVERIFY2(display->Listening(), "no fake display could be made");
    }
    const QString fake_name = display ? display->Name() : QString();
    const WindowSystemSettings set(settings << "XDG_RUNTIME_DIR=" + runtime_folder.path(),
                                   x_server_.Display(), fake_name);
    const AlarmHandling before = AlarmHandling::Now();
    AnsweredDisplay answered;
    const std::string found = WhyNoDisplayAnswers(answered, std::chrono::seconds(1));
    QCOMPARE(QString::fromStdString(found),
             missing.replace("{x}", x_server_.Display()).replace("{fake}", fake_name));
    QVERIFY2(AlarmHandling::Now() == before, "SIGALRM's handling was not put back");
    // Not taken: Qt connects through it afterwards.
    if (settings.contains("WAYLAND_SOCKET=99")) QCOMPARE(qgetenv("WAYLAND_SOCKET"), "99");
  }

  // A display that never answers ends the process, with the line that says
  // so and kNoWindowStatus, after one second; so does a timer that cannot
  // be made, at once, since nothing could end the wait.
  void WhatEndsTheProcess_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("fake_display");
    QTest::addColumn<bool>("without_signals");
    QTest::addColumn<QString>("missing");
    using enum FakeDisplay::Kind;
    QTest::newRow("X display that never answers") << QStringList{"DISPLAY={fake}"} << int(SilentX) << false
                                                  << "no answer from the X display {fake} within 1 s";
    QTest::newRow("Wayland compositor that never answers")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY={fake}"} << int(SilentWayland) << false
        << "no answer from the Wayland compositor at {fake} within 1 s";
    // Qt would wait for the compositor and never reach the X display.
    QTest::newRow("silent Wayland compositor before an X display that answers")
        << QStringList{"WAYLAND_DISPLAY={fake}", "DISPLAY={x}"} << int(SilentWayland) << false
        << "no answer from the Wayland compositor at {fake} within 1 s";
    QTest::newRow("reasons before the silent display")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=quarnel-nowhere", "DISPLAY={fake}"}
        << int(SilentX) << false
        << "no Wayland compositor at quarnel-nowhere (No such file or directory); no answer from the X "
           "display {fake} within 1 s";
    QTest::newRow("no timer to be had") << QStringList{"DISPLAY={fake}"} << int(SilentX) << true
                                        << "no timer to wait for the X display {fake} (Resource temporarily "
                                           "unavailable)";
  }
  void WhatEndsTheProcess() {
    QFETCH(QStringList, settings);
    QFETCH(int, fake_display);
    QFETCH(bool, without_signals);
    QFETCH(QString, missing);
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    FakeDisplay display(FakeDisplay::Kind(fake_display), runtime_folder.path());
    QVERIFY2(display.Listening(), "no fake display could be made");
    const WindowSystemSettings set(settings << "XDG_RUNTIME_DIR=" + runtime_folder.path(),
                                   x_server_.Display(), display.Name());
    const Ended ended = CheckInAChild(without_signals);
    missing.replace("{fake}", display.Name());
    const QString line = "display_check_test: cannot open a window: " + missing + '\n';
    QVERIFY2(ended.exited, "the child was killed by a signal");
    // A check that returns ends the child with 0 after what it found.
    QCOMPARE(QString::fromStdString(ended.errors), without_signals ? missing + '\n' : line);
    QCOMPARE(ended.status, without_signals ? 0 : 1);
  }

 private:
  XServer x_server_;
};

}  // namespace quarnel::test

QTEST_GUILESS_MAIN(quarnel::test::DisplayCheckTest)
#include "display_check_test.moc"
