// Text for a terminal: a pasted escape sequence must not drive it, and no
// byte may hide.
#pragma once

#include <string>
#include <string_view>

namespace quarnel::convert {

// Appends `bytes` to `out` as a terminal may show them: every control
// character, every character that reorders text and every byte that is not
// UTF-8 is replaced by a placeholder naming it, the rest is copied unchanged.
// Replaced are
//   - C0 controls but the tab, and DEL: "\x1b[31m" -> "<U+001B>[31m";
//   - C1 controls, U+0080 to U+009F: "\xc2\x9b" -> "<U+009B>";
//   - the characters ReordersText names: "\xe2\x80\xae" -> "<U+202E>";
//   - each byte that is no part of a well-formed UTF-8 character, which a
//     terminal would show as nothing, as an unknown character or, reading
//     8-bit text, as a C1 control: "1\xff" -> "1<0xFF>", "\x9b" -> "<0x9B>".
void AppendForTerminal(std::string_view bytes, std::string& out);

}  // namespace quarnel::convert
