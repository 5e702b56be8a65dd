// How long a key release in a unit field takes in the main window: the
// field's own handling, the conversion, the paired field written and what
// goes to a screen reader; and what speaking a result costs once typing
// pauses.
//
//   key_release_bench [Google Benchmark options]
//
// The releases carry the X key codes of a PC keyboard (as Xvfb's and evdev's
// maps give them), as a real release on X11 does. On the offscreen platform
// (QT_QPA_PLATFORM=offscreen) no screen reader listens. On a display with the accessibility bus and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, Qt's bridge to screen readers takes
// every accessibility event and sends it over the bus, as with a screen
// reader running.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "windows/accessibility/announcer.h"
#include "windows/fields/edit_field.h"
#include "windows/forms/Quarnel2_0U.h"
#include "windows/platform/held_key.h"

namespace {

constexpr int kBridgeWaitMs = 2000;

// The X key codes of "1" and the left arrow.
constexpr quint32 kKeyCodeOne = 10;
constexpr quint32 kKeyCodeLeft = 113;

// The release of the key that typed Bar's "1", with psi emptied before
// each, so that each release writes 14.5038 into it anew.
void KeyReleaseInBar(benchmark::State& state) {
  quarnel::TMain window;
  auto* bar = window.findChild<quarnel::TEdit*>(QStringLiteral("Bar"));
  bar->setText(QStringLiteral("1"));
  auto* psi = window.findChild<quarnel::TEdit*>(QStringLiteral("Psi"));
  for (auto _ : state) {
    psi->WriteText(QString());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, kKeyCodeOne, 0, 0, QStringLiteral("1"));
    QCoreApplication::sendEvent(bar, &release);
  }
  if (psi->text() != QStringLiteral("14.5038")) state.SkipWithError("the release converted nothing");
}
BENCHMARK(KeyReleaseInBar);

// The release of an arrow key in Bar beside the psi it already converted
// into: the same text again, which the field is not written with.
void UnchangedKeyReleaseInBar(benchmark::State& state) {
  quarnel::TMain window;
  auto* bar = window.findChild<quarnel::TEdit*>(QStringLiteral("Bar"));
  bar->setText(QStringLiteral("1"));
  auto* psi = window.findChild<quarnel::TEdit*>(QStringLiteral("Psi"));
  psi->WriteText(QStringLiteral("14.5038"));
  for (auto _ : state) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, kKeyCodeLeft, 0, 0);
    QCoreApplication::sendEvent(bar, &release);
  }
  if (psi->text() != QStringLiteral("14.5038")) state.SkipWithError("the release changed psi");
}
BENCHMARK(UnchangedKeyReleaseInBar);

// A converted value handed to the screen reader once typing pauses.
void SpeakResult(benchmark::State& state) {
  quarnel::TMain window;
  auto* announcer = window.findChild<quarnel::TAnnouncer*>();
  const QString message = QStringLiteral("Pressure, psi 14.5038");
  for (auto _ : state) announcer->Announce(message);
}
BENCHMARK(SpeakResult);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // As the program asks it at start-up.
  quarnel::ReleaseKeysOnlyWhenUp();
  benchmark::AddCustomContext("X releases only when keys are up",
                              quarnel::ReleasesOnlyWhenUp() ? "yes" : "no");
  // Where it is asked for, Qt's bridge to screen readers connects to the
  // accessibility bus from the event loop.
  QElapsedTimer waited;
  waited.start();
  while (!QAccessible::isActive() && waited.elapsed() < kBridgeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  benchmark::AddCustomContext("screen reader bridge", QAccessible::isActive() ? "active" : "inactive");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
