// Windows open at their designed place, or as near it as lies wholly on the
// screen: at a large scale (QT_SCALE_FACTOR=2, 192 dots per inch) the screen
// holds fewer device-independent pixels than the design assumed.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quarnel {

// The top-left corner for a window frame of `frame_size`: `designed` when the
// frame lies wholly inside `available` there; otherwise moved in as little
// as needed. A frame larger than the area keeps its top-left corner on it.
QPoint FitOnScreen(QPoint designed, QSize frame_size, const QRect& available);

// Moves `window`'s frame to `designed`, fitted to the available area of the
// screen there, and fits it once more when the window system first reports
// the frame's size after the window is shown; later moves are the user's.
void PlaceOnScreen(QWidget& window, QPoint designed);

}  // namespace quarnel
