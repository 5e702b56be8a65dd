// The application's title: the caption of the error box and the name of the
// application on the desktop, derived from the executable's file name.
#pragma once

#include <QString>

namespace quarnel {

// The running executable's full path, as /proc/self/exe names it; empty when
// it cannot be read.
QString ExecutablePath();

// The file name after the last "/", cut before its first ".", and every
// character after the first in lower case; the first keeps its case:
//   "/usr/bin/Quarnel2_0" -> "Quarnel2_0"    "/tmp/CONVERT.OLD" -> "Convert"
QString TitleFromExecutablePath(const QString& path);

}  // namespace quarnel
