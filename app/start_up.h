// What the calculator settles before its windows are made: the
// floating-point environment every calculation runs in and the
// application's title.
#pragma once

#include <QString>

namespace quarnel {

// Loads the start-up floating-point environment: the x87 unit at 64-bit
// precision (the core's Extended), rounding to nearest with ties to even,
// every exception masked, since the core detects its faults in code, and no
// status left pending. Called first thing at start-up.
void LoadStartupFloatingPointEnvironment();

// The running executable's full path, as /proc/self/exe names it; empty when
// it cannot be read.
QString ExecutablePath();

// The file name after the last "/", cut before its first ".", and every
// character after the first in lower case; the first keeps its case:
//   "/usr/bin/Quarnel2_0" -> "Quarnel2_0"    "/opt/QUARNEL.OLD" -> "Quarnel"
QString TitleFromExecutablePath(const QString& path);

}  // namespace quarnel
