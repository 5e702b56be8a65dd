// The display check in this process, on displays of the test's own: the
// platforms it takes Qt to try, and what it finds on each kind of display,
// waiting one second for an answer. How the program ends is program_test's.
#include "app/display_check.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "fake_display.h"
#include "x_server.h"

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
  // Saves and clears all six settings before applying any given one, so a row sees only what it
  // names. Each setting splits at its first '=':
  // "QT_QPA_PLATFORM=Wayland-EGL;;xcb:foo=1;offscreen;" sets QT_QPA_PLATFORM to everything after
  // that '=', later '=' signs included.
  WindowSystemSettings(const QStringList& settings, const QString& x_display, const QString& fake_display) {
    for (const char* name : kWindowSystemSettings) {
      // Only settings that were set are saved, so one that was unset before the test is unset
      // again afterwards.
      if (qEnvironmentVariableIsSet(name)) saved_.append({name, qgetenv(name)});
      qunsetenv(name);
    }
    // Taken by value, so the placeholder replacement does not change the caller's list.
    for (QString setting : settings) {
      setting.replace("{x}", x_display).replace("{fake}", fake_display);
      qputenv(qPrintable(setting.section(u'=', 0, 0)), setting.section(u'=', 1).toUtf8());
    }
  }
  // Unsets every setting first, which also removes those a row added, such as XDG_RUNTIME_DIR, and
  // then restores only the saved ones.
  ~WindowSystemSettings() {
    for (const char* name : kWindowSystemSettings) qunsetenv(name);
    for (const auto& [name, value] : saved_) qputenv(name, value);
  }

 private:
  // The names point into kWindowSystemSettings, a static array, so they stay valid for the
  // object's lifetime.
  QList<std::pair<const char*, QByteArray>> saved_;
};

// The fake_display column holds ints, so this marker can sit beside FakeDisplay::Kind values cast
// to int and mark rows that need no fake display.
constexpr int kNoFakeDisplay = -1;

}  // namespace

class DisplayCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // Every "{x}" row needs the X server's display name, so the whole test stops here if it is
  // empty.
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
    // The expected list shows the normalising at work: names are lower-cased, empty entries are
    // dropped and anything after ':' is cut, so "xcb:foo=1" becomes "xcb".
    QTest::newRow("a list with options, empty entries and capitals")
        << QStringList{"QT_QPA_PLATFORM=Wayland-EGL;;xcb:foo=1;offscreen;"}
        << QStringList{"wayland-egl", "xcb", "offscreen"};
    QTest::newRow("empty QT_QPA_PLATFORM counts as unset")
        << QStringList{"QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=wayland-1"} << QStringList{"wayland", "xcb"};
  }
  void PlatformsQtTries() {
    QFETCH(QStringList, settings);
    QFETCH(QStringList, platforms);
    // No row here uses "{x}" or "{fake}", so both stand for empty strings.
    const WindowSystemSettings set(settings, {}, {});
    QStringList tried;
    // The check returns std::string names; converting them lets QCOMPARE print both lists when
    // they differ.
    for (const std::string& platform : quarnel::PlatformsQtTries()) tried << QString::fromStdString(platform);
    QCOMPARE(tried, platforms);
  }

  // "{x}" is the test's X server, which answers; "{fake}" the fake display.
  void WhatTheCheckFinds_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("fake_display");  // a FakeDisplay::Kind, or kNoFakeDisplay
    QTest::addColumn<QString>("missing");
    using enum FakeDisplay::Kind;
    // An empty "missing" string means the check reports nothing lacking.
    QTest::newRow("nothing set") << QStringList() << kNoFakeDisplay
                                 << "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    QTest::newRow("X display that answers") << QStringList{"DISPLAY={x}"} << kNoFakeDisplay << "";
    QTest::newRow("X display that is not there")
        << QStringList{"DISPLAY=:4711"} << kNoFakeDisplay << "could not connect to the X display :4711";
    QTest::newRow("X display that refuses the client")
        << QStringList{"DISPLAY={fake}"} << int(RefusingX) << "could not connect to the X display {fake}";
    // The one-second wait passed to the check is what "within 1 s" in this message reflects.
    QTest::newRow("X display that never answers")
        << QStringList{"DISPLAY={fake}"} << int(SilentX) << "no answer from the X display {fake} within 1 s";
    QTest::newRow("DISPLAY that names no display")
        << QStringList{"DISPLAY=nowhere"} << kNoFakeDisplay << "DISPLAY=nowhere names no X display";
    QTest::newRow("screen the X display does not have")
        << QStringList{"DISPLAY={x}.5"} << kNoFakeDisplay << "the X display {x}.5 has no such screen";
    QTest::newRow("Wayland compositor that answers")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY={fake}"} << int(AnsweringWayland) << "";
    QTest::newRow("Wayland compositor that is not there")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=quarnel-nowhere"} << kNoFakeDisplay
        << "no Wayland compositor at quarnel-nowhere (No such file or directory)";
    QTest::newRow("Wayland compositor that never answers")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY={fake}"} << int(SilentWayland)
        << "no answer from the Wayland compositor at {fake} within 1 s";
    QTest::newRow("no Wayland compositor, then an X display that answers")
        << QStringList{"WAYLAND_DISPLAY=quarnel-nowhere", "DISPLAY={x}"} << kNoFakeDisplay << "";
    QTest::newRow("Wayland session on X")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY={x}"} << kNoFakeDisplay << "";
    // Qt would wait for the compositor and never reach the X display.
    QTest::newRow("silent Wayland compositor before an X display that answers")
        << QStringList{"WAYLAND_DISPLAY={fake}", "DISPLAY={x}"} << int(SilentWayland)
        << "no answer from the Wayland compositor at {fake} within 1 s";
    // When every platform tried fails, the reasons are joined with "; " in the order the platforms
    // were tried.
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
    // An empty expectation here: the check leaves platforms it does not probe to Qt.
    QTest::newRow("unknown platform") << QStringList{"QT_QPA_PLATFORM=nonsense"} << kNoFakeDisplay << "";
  }
  // Order matters here. The temporary runtime folder comes first, so the fake display can be made
  // inside it. Its name is then known before the settings are applied and the placeholders
  // replaced.
  void WhatTheCheckFinds() {
    QFETCH(QStringList, settings);
    QFETCH(int, fake_display);
    QFETCH(QString, missing);
    QTemporaryDir runtime_folder;
    QVERIFY(runtime_folder.isValid());
    std::optional<FakeDisplay> display;
    if (fake_display != kNoFakeDisplay) {
      // The int from the data column is cast back to the FakeDisplay::Kind it was made from.
      display.emplace(FakeDisplay::Kind(fake_display), runtime_folder.path());
      QVERIFY2(display->Listening(), "no fake display could be made");
    }
    // Without a fake display the name is empty, so "{fake}" would be replaced by nothing.
    const QString fake_name = display ? display->Name() : QString();
    // Appending XDG_RUNTIME_DIR to every row points it at the temporary folder where the fake
    // display listens. The append also changes the fetched list, which the WAYLAND_SOCKET check
    // below still searches.
    const WindowSystemSettings set(settings << "XDG_RUNTIME_DIR=" + runtime_folder.path(),
                                   x_server_.Display(), fake_name);
    // The settings object must still be alive here, since the check reads the environment it set
    // up.
    const std::string found = WhyNoDisplayAnswers(std::chrono::seconds(1));
    // The expectation gets the same placeholder replacement as the settings, so both name the same
    // displays.
    QCOMPARE(QString::fromStdString(found),
             missing.replace("{x}", x_server_.Display()).replace("{fake}", fake_name));
    // Not taken: Qt connects through it afterwards.
    if (settings.contains("WAYLAND_SOCKET=99")) QCOMPARE(qgetenv("WAYLAND_SOCKET"), "99");
  }

 private:
  // One X server serves every row; its display name is what "{x}" stands for.
  XServer x_server_;
};

}  // namespace quarnel::test

// The GUI-less main makes a QCoreApplication, so the test process itself loads no window-system
// platform before the check runs.
QTEST_GUILESS_MAIN(quarnel::test::DisplayCheckTest)
#include "display_check_test.moc"
