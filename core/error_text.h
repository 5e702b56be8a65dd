// How an error's message is shown: the text of the error box, which
// quarnel-convert writes too.
#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// The error box's text for an error message: the message with a "." appended
// when it is not empty and its last byte has a code above that of "." (46),
// so a message ending in a letter or digit gets one, and one ending in ".",
// ")", "!", a space or the like stays as it is:
//   "Floating point overflow" -> "Floating point overflow."   "x)" -> "x)"
// A character beyond ASCII ends in a byte above 127 in UTF-8 and gets one.
std::string ErrorBoxText(std::string_view message);

// The invisible characters that change the order or direction of the text
// around them: the Arabic letter mark (U+061C), the two directional marks
// (U+200E, U+200F), the embeddings and overrides and their end (U+202A to
// U+202E), and the isolates and their end (U+2066 to U+2069). Shown as
// placeholders such as "<U+202E>" wherever a quoted text could otherwise
// reverse the words around it.
bool ReordersText(char32_t code);

}  // namespace quarnel
