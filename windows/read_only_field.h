// What a screen reader is told of a read-only edit field, the result field.
#pragma once

namespace quarnel {

// From now on a TEdit that is read-only when a screen reader first asks
// about it is described as read-only text, neither editable nor, when it
// takes no focus, focusable; with its text, name and description as any
// field. (Qt describes every line edit as editable, read-only or not.)
void DescribeReadOnlyFieldsAsReadOnly();

}  // namespace quarnel
