// Text on the forms' fixed colours (the main window's green, the About
// window's silver), selected text and tooltips, read under any colour
// scheme, light, dark or high contrast, although the scheme chooses the text
// colour.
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

// Keeps selected text in `widget` and its children readable on the
// selection's colour, in the active and the inactive colour group (nothing
// disabled shows a selection): the scheme's highlighted text colour where it
// reads at kReadableContrast at least, black or white where it does not, as
// on the default scheme's blue (white on it reads at 3.69:1 only). Follows
// every later change of the scheme.
void KeepSelectedTextReadable(QWidget& widget);

// Keeps the text of the program's tooltips readable on their background, in
// each colour group (a tooltip is never the active window): the scheme's
// tooltip text where it reads, black or white where it does not (qt6ct's
// sand: black on dark olive, 1.98:1). Follows every change of the scheme
// that `window` sees.
void KeepToolTipsReadable(QWidget& window);

}  // namespace quarnel
