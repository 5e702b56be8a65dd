// The one message box in which the calculator shows an error.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quarnel {

// The box's text for an error message: the message with a "." appended when
// it is not empty and its last byte has a code above that of "." (46), so a
// message ending in a letter or digit gets one, and one ending in ".", ")",
// "!", a space or the like stays as it is:
//   "Floating point overflow" -> "Floating point overflow."   "x)" -> "x)"
// A character beyond ASCII ends in a byte above 127 in UTF-8 and gets one.
std::string ErrorBoxText(std::string_view message);

// Shows the box, application-modal, and returns when the user closes it: the
// caption, a stop icon, ErrorBoxText(message) as plain text read left to
// right, and one OK button. The message is UTF-8.
void ShowErrorBox(const QString& caption, std::string_view message);

}  // namespace quarnel
