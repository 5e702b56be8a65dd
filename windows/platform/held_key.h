// Whether a key is still held down when its release is handled.
#pragma once

class QKeyEvent;

namespace quarnel {

// Whether `release` is one of the releases a held key repeats with, rather
// than the key being let go. Qt marks such a release as auto-repeated, but on
// X11, which repeats a held key as pairs of a release and a press, only when
// the pair's press has already arrived as the release is handled; on a busy
// machine one pair in about fifteen comes unmarked. There the X server is
// asked whether the key is still down. Elsewhere (Wayland, where Qt repeats
// the key itself, or offscreen) Qt's mark tells.
bool StillHeld(const QKeyEvent& release);

}  // namespace quarnel
