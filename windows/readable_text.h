// Text on the forms' fixed colours (the main window's green, the About
// window's silver) read under any colour scheme, light, dark or high
// contrast, although the scheme chooses the text colour.
#pragma once

class QWidget;

namespace quarnel {

// Keeps the text colour of `surface` and of everything drawn on its
// background (labels, group box captions) readable on that background, in
// each colour group: the scheme's own text colour where it reads at
// kReadableContrast at least, black or white where it does not; disabled
// text as close to the scheme's disabled colour as reads. Follows every
// later change of the scheme.
void KeepTextReadable(QWidget& surface);

// Shows the edit field `field` in the scheme's tooltip colours, a pair of
// one role: its background the tooltip background, its text the tooltip
// text where that reads on it at kReadableContrast at least, black or white
// where it does not; disabled text as close to the scheme's disabled text as
// reads. Follows every later change of the scheme.
void UseTooltipColours(QWidget& field);

}  // namespace quarnel
