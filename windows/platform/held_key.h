// A held key, told from the key being let go. The calculator converts when a
// key is let go, once however long it was held; a held key's repeats must
// not read as releases.
//
// Wayland: Qt repeats a held key itself, as pairs of a press and a release
// marked auto-repeated, so the release that is not marked is the last.
// X11: the server repeats a held key as pairs of a release and a press, and
// Qt marks such a release only when the pair's press has already arrived as
// the release is handled; on a busy machine one pair in about fifteen comes
// unmarked. Asked once for the connection, XKB's detectable auto-repeat has
// the server send the repeats as presses alone and a release only when the
// key is up, so no release needs a question to the server.
// Offscreen: only the releases sent are there.
#pragma once

namespace quarnel {

// Asks the X server, where Qt draws on one, to send a held key's repeats as
// presses alone. Once, after the application is made; does nothing on other
// window systems. The request goes out without waiting for an answer: the
// server applies it before any key event that follows it, and one without
// XKB, which cannot, leaves the releases to Qt's mark alone.
void ReleaseKeysOnlyWhenUp();

// Whether the X server sends a held key's repeats to this program as presses
// alone; false off X11. A question to the server and its answer.
bool ReleasesOnlyWhenUp();

}  // namespace quarnel
