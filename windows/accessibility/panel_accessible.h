// What a screen reader is told of the forms' panels.
#pragma once

namespace quarnel {

// From now on every plain QFrame, the forms' panels (the green form and the
// three small boxes of "Interpolation"), is described to screen readers as a
// pane inside its window. Qt describes a frame as a border, which AT-SPI
// calls a frame, the role of a window: a screen reader's flat review took
// each panel for a window of its own and never reached the menu bar or the
// boxes' captions.
void DescribePanelsToScreenReaders();

}  // namespace quarnel
