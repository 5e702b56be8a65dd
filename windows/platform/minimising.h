// Minimised windows on every window system. Under X11 the window manager
// reports a minimised window, and brings it back when asked. Wayland does
// neither: a window's own decoration asks the compositor to minimise it, the
// protocol never tells the program, and Qt goes on calling the window not
// minimised; only mapping the window anew brings it back.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace quarnel {

// Whether `window` is minimised as far as the program can know: as the window
// manager reports it, or, on Wayland, when a minimise was asked for since the
// window was last active. Wayland's minimising is noted only once
// WhenMinimised or ShowAgain has been called for the window.
bool IsMinimised(const QWidget& window);

// Shows `window` in its normal state, whether it was minimised or hidden. On
// Wayland a shown window is mapped anew, which also puts it in front: the only
// way back from minimised there.
void ShowAgain(QWidget& window);

// Calls `handler`, from the event loop, each time `window` is minimised, as
// long as `context` lives.
void WhenMinimised(QWidget& window, const QObject& context, std::function<void()> handler);

}  // namespace quarnel
