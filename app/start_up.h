// What the calculator settles before its windows are made: the
// application's title.
#pragma once

#include <QString>

namespace quarnel {

// The running executable's full path, as /proc/self/exe names it; empty when
// it cannot be read.
QString ExecutablePath();

// The file name after the last "/", cut before its first ".", and every
// character after the first in lower case; the first keeps its case:
//   "/usr/bin/Quarnel2_0" -> "Quarnel2_0"    "/opt/QUARNEL.OLD" -> "Quarnel"
QString TitleFromExecutablePath(const QString& path);

}  // namespace quarnel
