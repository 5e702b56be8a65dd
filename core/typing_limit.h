// The most a user can type or paste into a unit field. The window's unit
// fields refuse a character that would go beyond it and cut a paste to it;
// quarnel-convert reads a longer text as the window keeps it.
#pragma once

#include <string_view>

namespace quarnel {

// Counted as the window's edit fields count characters: one for each
// character up to U+FFFF, two for one beyond it (an emoji).
inline constexpr int kTypingLimit = 8;

// What a unit field keeps of `text` (UTF-8) pasted into it while empty: the
// whole text when it fits, or else its first characters that fit whole,
// cut where one character as the user sees it ends (GraphemeBreaks), never
// inside one; the empty text when even the first does not fit. A byte that
// is not UTF-8 counts as a character of its own.
//   "123456.789" -> "123456.7"   "-17.777778" -> "-17.7777"
//   "1234567e\u0301" -> "1234567" (the e keeps its accent)
std::string_view KeptByTypingLimit(std::string_view text);

}  // namespace quarnel
