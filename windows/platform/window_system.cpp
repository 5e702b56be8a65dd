/*
 * Tells Wayland platforms apart by the prefix of Qt's platform name.
 */
#include "windows/platform/window_system.h"

#include <QGuiApplication>

namespace quarnel {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace quarnel
