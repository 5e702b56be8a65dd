// Windows of a fixed size (the About window, the error box) on every window
// system. They ask for no maximise box, but Qt's own decorations on Wayland
// draw one on every window, and a compositor told to maximise a window that
// keeps its size ends the program for breaking the protocol.
#pragma once

class QWidget;

namespace quarnel {

// Takes back at once, in the same call, every request to maximise `window`
// or show it full screen, so that it stays in its normal state at its size.
void KeepFixedSize(QWidget& window);

}  // namespace quarnel
