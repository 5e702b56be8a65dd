// The built program as a child process on the offscreen platform, driven by
// the probe (probe.cpp): how it ends, its title, its command line and the
// decimal mark it takes from its environment; and how it ends when no
// window can be opened.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "fake_display.h"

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
    // The one thread of the program's own waits for the window system only.
    QTest::newRow("no start-up watchdog once the window system answered")
        << "Quarnel2_0" << QStringList() << QStringList() << "watchdog,close-main"
        << "no start-up watch\nclose TMain\ndestroyed TAboutForm\ndestroyed TMain\n";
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

  // No window can be opened: exactly one line on standard error that says
  // what is missing, status 1, and neither a hang nor an abort (which would
  // leave a core file and read as a crash). "{display}" stands for the fake
  // display's name.
  void WithoutAWindowSystem_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=VALUE
    QTest::addColumn<int>("fake_display");         // a FakeDisplay::Kind, or -1 for none
    QTest::addColumn<QString>("missing");
    constexpr int kNone = -1;
    QTest::newRow("no display set") << QStringList() << kNone
                                    << "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    QTest::newRow("X display that is not there")
        << QStringList{"DISPLAY=:4711"} << kNone << "could not connect to display :4711";
    QTest::newRow("X display that refuses the connection")
        << QStringList{"DISPLAY={display}"} << int(FakeDisplay::Kind::RefusingX)
        << "could not connect to display {display} (Authorization required, but no authorization protocol "
           "specified)";
    QTest::newRow("X display that never answers")
        << QStringList{"DISPLAY={display}"} << int(FakeDisplay::Kind::SilentX)
        << "no answer from the window system within 5 seconds (DISPLAY={display})";
    QTest::newRow("Wayland display that is not there")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=quarnel-nowhere"} << kNone
        << "no Wayland compositor at quarnel-nowhere (No such file or directory)";
    QTest::newRow("Wayland compositor that never answers")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY={display}"}
        << int(FakeDisplay::Kind::SilentWayland)
        << "no answer from the window system within 5 seconds (QT_QPA_PLATFORM=wayland, "
           "WAYLAND_DISPLAY={display})";
    QTest::newRow("neither of two platforms")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=quarnel-nowhere"} << kNone
        << "no Wayland compositor at quarnel-nowhere (No such file or directory); no X display (DISPLAY is "
           "not "
           "set)";
    QTest::newRow("unknown platform") << QStringList{"QT_QPA_PLATFORM=nonsense"} << kNone
                                      << "Could not find the Qt platform plugin \"nonsense\" in \"\"";
    QTest::newRow("platform without a screen")
        << QStringList{"QT_QPA_PLATFORM=linuxfb:fb=/dev/quarnel-nowhere"} << kNone
        << "no screen on the linuxfb platform";
  }
  void WithoutAWindowSystem() {
    QFETCH(QStringList, environment);
    QFETCH(int, fake_display);
    QFETCH(QString, missing);
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    std::optional<FakeDisplay> display;
    if (fake_display >= 0) {
      display.emplace(FakeDisplay::Kind(fake_display), runtime_folder.path());
      QVERIFY2(display->Listening(), "no fake display could be made");
    }
    QProcess process;
    QProcessEnvironment settings = WithoutWindowSystemSettings(runtime_folder.path());
    for (QString setting : environment) {
      if (display) setting.replace("{display}", display->Name());
      settings.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    process.setProcessEnvironment(settings);
    process.start(QUARNEL_PROGRAM, QStringList());
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    if (display) missing.replace("{display}", display->Name());
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             "Quarnel2_0: cannot open a window: " + missing + '\n');
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
  }

  // What Qt said while it looked for a window system is held back only until
  // one is open: then it goes to standard error, as from any Qt program.
  void WindowSystemMessagesShowOnceAWindowOpens() {
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    QProcessEnvironment settings = WithoutWindowSystemSettings(runtime_folder.path());
    settings.insert("QT_QPA_PLATFORM", "nonsense;offscreen");
    settings.insert("LD_PRELOAD", QUARNEL_PROBE);
    settings.insert("QUARNEL_PROBE_STEPS", "close-main");
    QProcess process;
    process.setProcessEnvironment(settings);
    process.start(QUARNEL_PROGRAM, QStringList());
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE(process.exitCode(), 0);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(errors.startsWith("qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\"\n"),
             qPrintable(errors));
  }

 private:
  // The test's own environment without any window system in it, with its
  // runtime folder (where Wayland sockets are looked for) in `runtime_folder`.
  static QProcessEnvironment WithoutWindowSystemSettings(const QString& runtime_folder) {
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
      settings.remove(name);
    }
    settings.insert("XDG_RUNTIME_DIR", runtime_folder);
    return settings;
  }
};

}  // namespace quarnel::test

QTEST_GUILESS_MAIN(quarnel::test::ProgramTest)
#include "program_test.moc"
