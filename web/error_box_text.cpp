// The error box's text as the page shows it: every character that would
// reorder the words around it (ReordersText) as a placeholder such as
// "<U+202E>", as the window's box shows it, so that the message reads left
// to right whatever a pasted text holds.
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/error_text.h"
#include "core/utf8.h"

extern "C" size_t quarnel_web_error_box_text(const char* text, size_t text_length, char* buffer,
                                             size_t buffer_size) {
  try {
    const std::string_view bytes(text, text_length);
    std::string shown;
    for (std::size_t at = 0; at < bytes.size();) {
      const quarnel::Utf8Character character = quarnel::DecodeUtf8(bytes.substr(at));
      const std::size_t length = character.length == 0 ? 1 : character.length;
      if (character.length != 0 && quarnel::ReordersText(character.code)) {
        // "<U+" and four or more upper-case hexadecimal digits, ">".
        std::string digits;
        for (char32_t code = character.code; code != 0 || digits.size() < 4; code >>= 4)
          digits.insert(digits.begin(), "0123456789ABCDEF"[code & 0xF]);
        shown += "<U+" + digits + ">";
      } else {
        shown.append(bytes.substr(at, length));
      }
      at += length;
    }
    if (buffer_size != 0) {
      const std::size_t copied = shown.size() < buffer_size ? shown.size() : buffer_size - 1;
      std::memcpy(buffer, shown.data(), copied);
      buffer[copied] = '\0';
    }
    return shown.size();
  } catch (const std::bad_alloc&) {
    return 0;  // the text is then shown as it is
  }
}
