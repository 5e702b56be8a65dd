// The forms' type. The form files name the family "MS Sans Serif" and give
// sizes in points, as drawn for a display of 96 pixels per inch.
#pragma once

class QWidget;

namespace quarnel {

// Sets every font that the form or one of its components names in whole
// pixels, the size it has at 96 pixels per inch rounded to the nearest pixel
// (8 pt -> 11 px, 10 pt -> 13 px, 12 pt -> 16 px, 16 pt -> 21 px). A
// component without a font of its own inherits its parent's, or keeps the
// desktop's where none of its parents names one (the main window's menu bar,
// whose form font lies on the panel below it). High-DPI scaling then scales
// the pixels. Where "MS Sans Serif" is not installed, a sans-serif of Arial's
// widths stands in (Liberation Sans, Arimo, Nimbus Sans), or else the
// system's sans-serif.
void UseFormFonts(QWidget& form);

// Names those stand-ins. A form calls it before it makes its components, so
// that no font of theirs is first matched to the system's sans-serif and
// loaded a second time as the stand-in; UseFormFonts calls it too.
void SubstituteMissingFormFamily();

}  // namespace quarnel
