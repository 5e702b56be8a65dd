// Which window system the program draws on.
#pragma once

namespace quarnel {

// Whether Qt's platform is Wayland ("wayland", "wayland-egl").
bool OnWayland();

}  // namespace quarnel
