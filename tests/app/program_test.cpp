// The built program as a child process on the offscreen platform, driven by
// the probe (probe.cpp): how it ends, its title, its command line and the
// decimal mark it takes from its environment; and how it ends without a
// window system.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
           "destroyed TAboutForm\ndestroyed TMain\n"_qs;
    QTest::newRow("renamed copy")
        << "CONVERT.OLD" << QStringList() << QStringList() << "error-box,alt-e"
        << u"box caption Convert\nbox text \u200E'x' is not a valid floating point value.\n"
           "destroyed TAboutForm\ndestroyed TMain\n"_qs;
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

  // No window system: one line on standard error, a failure status, and no
  // abort (which would leave a core file and read as a crash).
  void WithoutAWindowSystem_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("message");
    QTest::newRow("no display set")
        << ""
        << ""
        << "Quarnel2_0: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY "
           "are not set)\n";
    QTest::newRow("display that does not answer")
        << "xcb"
        << ":4711"
        << "Quarnel2_0: cannot open a window: could not connect to display :4711\n";
    QTest::newRow("unknown platform") << "nonsense"
                                      << ""
                                      << "Quarnel2_0: cannot open a window: Could not find the Qt platform "
                                         "plugin \"nonsense\" in \"\"\n";
  }
  void WithoutAWindowSystem() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, message);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    if (!platform.isEmpty()) environment.insert("QT_QPA_PLATFORM", platform);
    if (!display.isEmpty()) environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.start(QUARNEL_PROGRAM, QStringList());
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), message);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
  }
};

}  // namespace quarnel::test

QTEST_GUILESS_MAIN(quarnel::test::ProgramTest)
#include "program_test.moc"
