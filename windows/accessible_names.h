// What a screen reader says an edit field holds.
#pragma once

class QWidget;

namespace quarnel {

// Names every edit field in `form` after its box and its label: "<box>, <label>",
// where the box is the group box the field lies in ("Pressure") or, in a panel,
// the panel's heading, its topmost label ("Lower Values"), and the label is
// the one left of the field on the same row ("Bar", "Temp"). So a screen
// reader tells the two fields of a pair, and the three "Temp" fields, apart.
void NameFieldsAfterTheirLabels(QWidget& form);

}  // namespace quarnel
