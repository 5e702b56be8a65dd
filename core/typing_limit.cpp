#include "core/typing_limit.h"

#include <cstddef>

#include "core/grapheme_break.h"
#include "core/utf8.h"

namespace quarnel {

namespace {

constexpr auto kLimit = static_cast<std::size_t>(kTypingLimit);
constexpr char32_t kReplacementCharacter = U'\uFFFD';
constexpr char32_t kLastSingleUnit = 0xFFFF;

}  // namespace

std::string_view KeptByTypingLimit(std::string_view text) {
  // No character counts more than the bytes it takes in UTF-8.
  if (text.size() <= kLimit) return text;
  GraphemeBreaks breaks;
  std::size_t counted = 0;  // the characters before `offset`, as the field counts them
  std::size_t kept = 0;     // the bytes up to the last boundary within the limit
  for (std::size_t offset = 0; offset < text.size();) {
    if (counted > kLimit) return text.substr(0, kept);
    const Utf8Character character = DecodeUtf8(text.substr(offset));
    const bool utf8 = character.length != 0;
    const char32_t code = utf8 ? character.code : kReplacementCharacter;
    if (breaks.BreakBefore(code)) kept = offset;
    counted += code > kLastSingleUnit ? 2 : 1;
    offset += utf8 ? character.length : 1;
  }
  return counted <= kLimit ? text : text.substr(0, kept);
}

}  // namespace quarnel
