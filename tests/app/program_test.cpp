// The built program as a child process on the offscreen platform, driven by
// the probe (probe.cpp): how it ends, its title, its command line and the
// decimal mark it takes from its environment; how it ends when no window can
// be opened or its start-up fails; and its start on a slow X display.
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "tests/windows/platform/fake_display.h"
#include "tests/windows/platform/x_server.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void Runs_data() {
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");  // NAME=VALUE, beside the test's own
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("report");
    // "alive" after "Exit" would show a loop that resumed. The box's text
    // begins with a left-to-right mark, so that it reads left to right.
    QTest::newRow("Alt+E with the About window open")
        << "Quarnel2_0" << QStringList() << QStringList() << "about,alt-e,alive"
        << "destroyed TAboutForm\ndestroyed TMain\n";
    QTest::newRow("closing the main window with the About window open")
        << "Quarnel2_0" << QStringList() << QStringList() << "about,close-main"
        << "close TMain\ndestroyed TAboutForm\ndestroyed TMain\n";
    QTest::newRow("error box captioned with the title, then the next conversion")
        << "Quarnel2_0" << QStringList() << QStringList() << "error-box,celsius,alt-e"
        << u"box caption Quarnel2_0\nbox text \u200E'x' is not a valid floating point value.\nFarBox "
           u"33.79999\n"
           u"destroyed TAboutForm\ndestroyed TMain\n"_s;
    QTest::newRow("renamed copy")
        << "QUARNEL.OLD" << QStringList() << QStringList() << "error-box,alt-e"
        << u"box caption Quarnel\nbox text \u200E'x' is not a valid floating point value.\n"
           u"destroyed TAboutForm\ndestroyed TMain\n"_s;
    QTest::newRow("Qt's own options change nothing")
        << "Quarnel2_0" << QStringList{"-reverse", "-platform", "xcb:display=:99", "-style", "windows", "x"}
        << QStringList() << "direction,close-main"
        << "direction left to right\nclose TMain\ndestroyed TAboutForm\ndestroyed TMain\n";
    // The locale the build compiled for the tests (LOCPATH), not a system one.
    QTest::newRow("German locale: comma as the decimal mark")
        << "Quarnel2_0" << QStringList()
        << QStringList{"LC_ALL=de_DE.UTF-8", QStringLiteral("LOCPATH=%1").arg(QUARNEL_TEST_LOCALES)}
        << "celsius,alt-e"
        << "FarBox 33,79999\ndestroyed TAboutForm\ndestroyed TMain\n";
  }
  void Runs() {
    QFETCH(QString, file_name);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, steps);
    QFETCH(QString, report);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(file_name);
    QVERIFY(QFile::copy(QUARNEL_PROGRAM, program));

    QProcess process;
    QProcessEnvironment child_environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : environment) {
      child_environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    child_environment.insert("LD_PRELOAD", QUARNEL_PROBE);
    child_environment.insert("QUARNEL_PROBE_STEPS", steps);
    process.setProcessEnvironment(child_environment);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), report);
    QCOMPARE(process.exitCode(), 0);
  }

  // No window can be opened: one line on standard error that says what is
  // missing, naming the program as it was started, status 1, within 30 s,
  // and neither a hang nor an abort (which would read as a crash). Before
  // the line stands only what a display library or Qt says itself, which
  // `said` names a part of (none when the line stands alone). "{display}"
  // stands for the fake display's name.
  void WithoutAWindowSystem_data() {
    QTest::addColumn<QString>("command");          // the program, or its link, in the build folder
    QTest::addColumn<QStringList>("environment");  // NAME=VALUE
    QTest::addColumn<int>("fake_display");         // a FakeDisplay::Kind, or -1 for none
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("said");
    constexpr int kNone = -1;
    using enum FakeDisplay::Kind;
    QTest::newRow("no display set") << "Quarnel2_0" << QStringList() << kNone
                                    << "no display (DISPLAY and WAYLAND_DISPLAY are not set)"
                                    << "";
    QTest::newRow("started through the link")
        << "quarnel" << QStringList() << kNone << "no display (DISPLAY and WAYLAND_DISPLAY are not set)"
        << "";
    QTest::newRow("X display that is not there")
        << "Quarnel2_0" << QStringList{"DISPLAY=:4711"} << kNone << "could not connect to the X display :4711"
        << "";
    QTest::newRow("X display that refuses the connection")
        << "Quarnel2_0" << QStringList{"DISPLAY={display}"} << int(RefusingX)
        << "could not connect to the X display {display}"
        << "Authorization required, but no authorization protocol specified";
    QTest::newRow("X display that never answers")
        << "Quarnel2_0" << QStringList{"DISPLAY={display}", "LD_PRELOAD=" QUARNEL_QUICK_DEADLINE}
        << int(SilentX) << "no answer from the X display {display} within 20 s"
        << "";
    QTest::newRow("Wayland display that is not there")
        << "Quarnel2_0" << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=quarnel-nowhere"} << kNone
        << "no Wayland compositor at quarnel-nowhere (No such file or directory)"
        << "";
    QTest::newRow("Wayland compositor that never answers")
        << "Quarnel2_0" << QStringList{"WAYLAND_DISPLAY={display}", "LD_PRELOAD=" QUARNEL_QUICK_DEADLINE}
        << int(SilentWayland) << "no answer from the Wayland compositor at {display} within 20 s"
        << "";
    // Without the machine's keyboards and mice, which are not the test's.
    QTest::newRow("platform without a screen")
        << "Quarnel2_0"
        << QStringList{"QT_QPA_PLATFORM=linuxfb:fb=/dev/quarnel-nowhere", "QT_QPA_FB_DISABLE_INPUT=1"}
        << kNone << "no screen on the linuxfb platform"
        << "/dev/quarnel-nowhere";
  }
  void WithoutAWindowSystem() {
    QFETCH(QString, command);
    QFETCH(QStringList, environment);
    QFETCH(int, fake_display);
    QFETCH(QString, missing);
    QFETCH(QString, said);
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    std::optional<FakeDisplay> display;
    if (fake_display >= 0) {
      display.emplace(FakeDisplay::Kind(fake_display), runtime_folder.path());
      QVERIFY2(display->Listening(), "no fake display could be made");
    }
    if (display) environment.replaceInStrings("{display}", display->Name());
    Ended ended;
    RunUntilItEnds(QFileInfo(QUARNEL_PROGRAM).dir().filePath(command), runtime_folder.path(), environment,
                   ended);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(ended.milliseconds < 30000, qPrintable(QStringLiteral("it took %1 ms").arg(ended.milliseconds)));
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 1);
    if (display) missing.replace("{display}", display->Name());
    const QString line = command + ": cannot open a window: " + missing + '\n';
    if (said.isEmpty()) {
      QCOMPARE(ended.errors, line);
    } else {
      const QString& errors = ended.errors;
      QVERIFY2(errors.indexOf(said) >= 0 && errors.indexOf(said) < errors.indexOf(line), qPrintable(errors));
      QVERIFY2(errors.endsWith(line) && errors.count(line) == 1, qPrintable(errors));
    }
    QCOMPARE(ended.output, QString());
  }

  // Whatever ends the start-up otherwise keeps its own words on standard
  // error: Qt's fatal messages, and a library's reason before it aborts.
  void StartUpFailuresKeepTheirOwnWords_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=VALUE
    QTest::addColumn<QString>("words");
    QTest::newRow("Qt's warnings made fatal")
        << QStringList{"QT_QPA_PLATFORM=nonsense;offscreen", "QT_FATAL_WARNINGS=1"}
        << "qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\"\n";
    QTest::newRow("a library that gives up")
        << QStringList{"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" QUARNEL_FAILING_LIBRARY}
        << "failing_library: giving up: the device is gone\n";
  }
  void StartUpFailuresKeepTheirOwnWords() {
    QFETCH(QStringList, environment);
    QFETCH(QString, words);
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    Ended ended;
    RunUntilItEnds(QUARNEL_PROGRAM, runtime_folder.path(), environment, ended);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ended.status, QProcess::CrashExit);
    const QString& errors = ended.errors;
    QVERIFY2(errors.startsWith(words) || errors.contains('\n' + words), qPrintable(errors));
    QVERIFY2(!errors.contains("cannot open a window"), qPrintable(errors));
  }

  // A platform Qt cannot start: Qt's words, then status 1, neither an abort
  // nor a core file, for what is most likely a mistyped setting.
  void APlatformQtCannotStartEndsWithItsWords_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=VALUE
    QTest::addColumn<QStringList>("words");
    QTest::newRow("unknown platform")
        << QStringList{"QT_QPA_PLATFORM=nonsense"}
        << QStringList{
               "qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\"\n",
               "\nThis application failed to start because no Qt platform plugin could be initialized."};
    QTest::newRow("a plugin that gives up")
        << QStringList{"QT_QPA_PLATFORM=eglfs", "QT_QPA_EGLFS_INTEGRATION=none",
                       "QT_QPA_EGLFS_FB=/dev/quarnel-nowhere"}
        << QStringList{"EGLFS: Failed to open /dev/quarnel-nowhere\n",
                       "EGLFS: Can't continue without a display\n"};
  }
  void APlatformQtCannotStartEndsWithItsWords() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, words);
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    if (environment.contains("QT_QPA_PLATFORM=eglfs") && !platforms.exists("libqeglfs.so"))
      QSKIP("Qt's eglfs platform is not installed");
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    Ended ended;
    RunUntilItEnds(QUARNEL_PROGRAM, runtime_folder.path(), environment, ended);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(ended.status == QProcess::NormalExit, qPrintable("killed by a signal:\n" + ended.errors));
    QCOMPARE(ended.code, 1);
    for (const QString& said : words) QVERIFY2(ended.errors.contains(said), qPrintable(ended.errors));
    QVERIFY2(!ended.errors.contains("cannot open a window"), qPrintable(ended.errors));
    QCOMPARE(ended.output, QString());
  }

  // A timer to wait for the display's answer cannot be made (no signal may
  // be queued): nothing could end the wait, so the program does not start
  // it, and says so in its one line.
  void NoTimerForTheDisplaysAnswer() {
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    Ended ended;
    RunUntilItEnds(QUARNEL_PROGRAM, runtime_folder.path(), {"DISPLAY=:4711"}, ended, 30000, kNoSignalsQueued);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 1);
    QCOMPARE(
        ended.errors,
        "Quarnel2_0: cannot open a window: no timer to wait for the X display :4711 (Resource temporarily "
        "unavailable)\n");
  }

  // Qt's messages while it looks for a window system go to standard error
  // as from any Qt program, and the program runs.
  void QtMessagesGoTheirUsualWay() {
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    Ended ended;
    RunUntilItEnds(
        QUARNEL_PROGRAM, runtime_folder.path(),
        {"QT_QPA_PLATFORM=nonsense;offscreen", "LD_PRELOAD=" QUARNEL_PROBE, "QUARNEL_PROBE_STEPS=close-main"},
        ended);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ended.code, 0);
    QVERIFY2(ended.errors.startsWith(
                 "qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\"\n"),
             qPrintable(ended.errors));
  }

  // A display whose connection takes 8 s (slow_display.cpp) still gets its
  // window, and the program then works as usual.
  void SlowDisplayGetsItsWindow() {
    const XServer x_server;
    QVERIFY2(!x_server.Display().isEmpty(), "Xvfb (Debian package xvfb) did not start");
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    Ended ended;
    RunUntilItEnds(
        QUARNEL_PROGRAM, runtime_folder.path(),
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x_server.Display(),
         "LD_PRELOAD=" QUARNEL_SLOW_DISPLAY " " QUARNEL_PROBE, "QUARNEL_PROBE_STEPS=celsius,alt-e"},
        ended, 120000);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(ended.milliseconds >= 8000, "the display's connection was not slowed down");
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.output, "FarBox 33.79999\ndestroyed TAboutForm\ndestroyed TMain\n");
    QVERIFY2(ended.code == 0, qPrintable(ended.errors));
    qInfo("started and ended in %lld ms", static_cast<long long>(ended.milliseconds));
  }

  // An error that reaches the event dispatch outside every guard has left
  // Qt in a state no one knows: its message goes to standard error and the
  // program aborts, rather than show a box and go on.
  void ErrorReachingTheEventDispatchAborts() {
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    Ended ended;
    RunUntilItEnds(QUARNEL_PROGRAM, runtime_folder.path(),
                   {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" QUARNEL_PROBE,
                    "QUARNEL_PROBE_STEPS=unguarded-error,alive"},
                   ended);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ended.status, QProcess::CrashExit);
    QCOMPARE(ended.output, QString());  // no box, and the loop did not go on
    QVERIFY2(
        ended.errors.contains("Quarnel2_0: an error reached Qt's event dispatch: thrown past every guard\n"),
        qPrintable(ended.errors));
  }

 private:
  // How a run of the program ended, and what it wrote.
  struct Ended {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString output;
    QString errors;
    qint64 milliseconds = 0;
  };

  static constexpr bool kNoSignalsQueued = true;

  // Runs `program` until it ends, or fails the test when it does not end
  // within `timeout` ms. Its environment is the test's own without any
  // window system in it, `settings` (NAME=VALUE) on top, and its runtime
  // folder (where Wayland sockets are looked for) `runtime_folder`. An abort
  // leaves no core file. With `no_signals_queued`, no signal can be queued
  // for it, so that it can make no timer.
  static void RunUntilItEnds(const QString& program, const QString& runtime_folder,
                             const QStringList& settings, Ended& ended, int timeout = 30000,
                             bool no_signals_queued = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
      environment.remove(name);
    }
    environment.insert("XDG_RUNTIME_DIR", runtime_folder);
    for (const QString& setting : settings)
      environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([no_signals_queued] {
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_CORE, &none);
      if (no_signals_queued) ::setrlimit(RLIMIT_SIGPENDING, &none);
    });
    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    QVERIFY2(process.waitForFinished(timeout), "the program did not end");
    ended = {process.exitStatus(), process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
             QString::fromUtf8(process.readAllStandardError()), clock.elapsed()};
  }
};

}  // namespace quarnel::test

QTEST_GUILESS_MAIN(quarnel::test::ProgramTest)
#include "program_test.moc"
