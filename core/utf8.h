// Reading UTF-8 one character at a time. Field texts reach the core as
// UTF-8, and so do quarnel-convert's texts.
#pragma once

#include <cstddef>
#include <string_view>

namespace quarnel {

struct Utf8Character {
  char32_t code;
  std::size_t length;  // its bytes; 0 where the bytes are not UTF-8
};

// The character that the well-formed UTF-8 sequence at the start of the
// non-empty `bytes` encodes, and the sequence's length; a length of 0 where
// there is none: a lone continuation byte, a cut sequence, an overlong form,
// a surrogate, a code beyond U+10FFFF.
//   "A…" -> {U+0041, 1}   "\xc2\xb0" -> {U+00B0, 2}   "\xc0\x9b" -> {0, 0}
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace quarnel
