// What a screen reader says the main window's panels and edit fields are.
#pragma once

class QWidget;

namespace quarnel {

// Names every panel in `form` that holds labels after its heading, its
// topmost label ("Lower Values"), rather than after the box it lies in, which
// would name the three panels of "Interpolation" alike. Names every edit field
// after its box and its label: "<box>, <label>", where the box is the group
// box the field lies in ("Pressure") or its panel's heading, and the label is
// the one left of the field on the same row ("Bar", "Temp"). So a screen
// reader tells the two fields of a pair, and the three "Temp" fields, apart.
void NameComponentsAfterTheirLabels(QWidget& form);

}  // namespace quarnel
