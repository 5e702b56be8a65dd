/*
 * Decodes one UTF-8 sequence at the start of the bytes. The lead byte sets the length and its
 * payload bits, and each continuation byte adds six more. A sequence that is cut, overlong, a
 * surrogate or above U+10FFFF gives length 0.
 */
#include "core/utf8.h"

namespace quarnel {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Character DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code of this length: shorter forms are overlong
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (bytes.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(byte)) return {0, 0};
    code = (code << 6) | (byte & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // Example: C2 B0 gives (0x02 << 6) | 0x30 = 0xB0, which is at least 0x80, so it is kept; C0 9B
  // gives 0x1B, below 0x80, so it is overlong and refused.
  if (code < least || surrogate || code > 0x10FFFF) return {0, 0};
  return {code, length};
}

}  // namespace quarnel
