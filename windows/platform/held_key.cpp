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

namespace {

constexpr uint32_t kDetectableAutoRepeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;

// Qt's connection to the X server; null off X11. Qt's offscreen platform
// answers as X11 too, without a connection.
xcb_connection_t* QtsXConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

void ReleaseKeysOnlyWhenUp() {
  xcb_connection_t* connection = QtsXConnection();
  if (connection == nullptr) return;
  // Qt's X11 platform has set up XKB on its connection; the flag changes
  // none of the flags Qt sets, and holds for this connection alone. Waiting
  // for the answer would hold up the start by a round trip.
  const xcb_xkb_per_client_flags_cookie_t request = xcb_xkb_per_client_flags(
      connection, XCB_XKB_ID_USE_CORE_KBD, kDetectableAutoRepeat, kDetectableAutoRepeat, 0, 0, 0);
  xcb_discard_reply(connection, request.sequence);
}

bool ReleasesOnlyWhenUp() {
  xcb_connection_t* connection = QtsXConnection();
  if (connection == nullptr) return false;
  // Changing no flag, the request reports them all.
  const std::unique_ptr<xcb_xkb_per_client_flags_reply_t, decltype(&std::free)> reply(
      xcb_xkb_per_client_flags_reply(
          connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0), nullptr),
      &std::free);
  return reply != nullptr && (reply->value & kDetectableAutoRepeat) != 0;
}

}  // namespace quarnel
