#include "windows/platform/held_key.h"

#include <xcb/xcb.h>
// The XKB header names a structure's field "explicit", a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace quarnel {

bool ReleaseKeysOnlyWhenUp() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Qt's offscreen platform answers as X11 too, without a connection.
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return false;
  // Qt's X11 platform has set up XKB on its connection; the flag changes
  // none of the flags Qt sets, and holds for this connection alone.
  constexpr uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  const std::unique_ptr<xcb_xkb_per_client_flags_reply_t, decltype(&std::free)> reply(
      xcb_xkb_per_client_flags_reply(
          connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, kFlag, kFlag, 0, 0, 0),
          nullptr),
      &std::free);
  return reply != nullptr && (reply->value & kFlag) != 0;
}

}  // namespace quarnel
