// Text for a terminal: a pasted escape sequence must not drive it.
#pragma once

#include <string>
#include <string_view>

namespace quarnel::convert {

// Appends `bytes` to `out` as a terminal may show them: every control
// character and every character that reorders text is replaced by a
// placeholder naming it, the rest is copied unchanged. Replaced are
//   - C0 controls but the tab, and DEL: "\x1b[31m" -> "<U+001B>[31m";
//   - C1 controls, U+0080 to U+009F, in UTF-8 ("\xc2\x9b" -> "<U+009B>") and
//     as lone bytes 0x80 to 0x9F, which a terminal reading 8-bit text takes
//     for C1 controls ("\x9b" -> "<U+009B>");
//   - the characters ReordersText names: "\xe2\x80\xae" -> "<U+202E>".
// Other bytes that are not UTF-8 are copied: a terminal shows them as
// unknown characters and acts on none of them.
void AppendForTerminal(std::string_view bytes, std::string& out);

}  // namespace quarnel::convert
