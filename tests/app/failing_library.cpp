// Loaded into the built program with LD_PRELOAD by program_test: while the
// application object is made, it writes why it gives up on standard error
// and aborts, as a library that fails at start-up does.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

void GiveUp() {
  std::fputs("failing_library: giving up: the device is gone\n", stderr);
  std::abort();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(GiveUp)
