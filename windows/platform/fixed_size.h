// Windows of a fixed size (the About window, the error box) on every window
// system. They ask for no maximise box, but Qt's own decorations on Wayland
// draw one on every window, and a compositor told to maximise a window that
// keeps its size ends the program for breaking the protocol.
#pragma once

class QWidget;

namespace quarnel {

// Takes back every request to maximise `window` or show it full screen, so
// that it comes back to its normal state at its size: under X11 at once; on
// Wayland, where the request has gone out before the program hears of it,
// once the compositor has maximised it (for a moment, at the compositor's
// size, which the window takes up rather than break the protocol).
void KeepFixedSize(QWidget& window);

}  // namespace quarnel
