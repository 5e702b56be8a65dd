#include "windows/platform/held_key.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <memory>

namespace quarnel {

bool StillHeld(const QKeyEvent& release) {
  if (release.isAutoRepeat()) return true;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // On X11 the native scan code is the X key code, 8 to 255.
  const quint32 key_code = release.nativeScanCode();
  if (x11 == nullptr || key_code == 0 || key_code > 255) return false;
  xcb_connection_t* connection = x11->connection();
  const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
      xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
  // One bit a key code, lowest key code in the lowest bit of the first byte.
  return keymap != nullptr && ((keymap->keys[key_code / 8] >> (key_code % 8)) & 1) != 0;
}

}  // namespace quarnel
