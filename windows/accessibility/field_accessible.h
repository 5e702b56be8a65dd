// What a screen reader is told of the edit fields.
#pragma once

namespace quarnel {

// From now on every TEdit is described to screen readers by the program
// itself rather than by Qt's description of line edits, whose word and
// sentence queries at the end of a text never return (Qt 6.4), and whose
// attribute runs are empty, so that a screen reader reading a field by them
// leaves out its last character. The description:
//  - the field's name, description and text, editable or read-only (Qt
//    calls every line edit editable);
//  - characters, words, sentences and lines at, before and after any offset,
//    as TextItemAround finds them; -2 stands for the caret;
//  - one attribute run, empty, over the whole text;
//  - for an editable field, edits that act as a paste does: within the
//    typing limit, and undone by Undo.
void DescribeFieldsToScreenReaders();

}  // namespace quarnel
