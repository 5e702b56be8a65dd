#include "convert/terminal_text.h"

#include <array>
#include <cstdint>

#include "core/error_text.h"

namespace quarnel::convert {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

bool IsControl(char32_t code) {
  return (code < 0x20 && code != '\t') || code == kDelete || (code >= kFirstC1 && code <= kLastC1);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character a well-formed UTF-8 sequence at the start of `bytes`
// encodes, and the sequence's length; a length of 0 when there is none
// (a lone continuation byte, a cut sequence, an overlong form, a surrogate,
// a code beyond U+10FFFF).
struct Decoded {
  char32_t code;
  std::size_t length;
};

Decoded DecodeUtf8(std::string_view bytes) {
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
  if (code < least || surrogate || code > 0x10FFFF) return {0, 0};
  return {code, length};
}

void AppendPlaceholder(char32_t code, std::string& out) {
  constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  out += "<U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code >> shift) & 0xFu];
  out += '>';
}

}  // namespace

void AppendForTerminal(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    const Decoded decoded = DecodeUtf8(bytes);
    if (decoded.length == 0) {
      // Not UTF-8: a lone byte, shown as the C1 control an 8-bit terminal
      // would take it for, or else copied.
      const auto byte = static_cast<unsigned char>(bytes[0]);
      if (byte >= kFirstC1 && byte <= kLastC1) {
        AppendPlaceholder(byte, out);
      } else {
        out += bytes[0];
      }
      bytes.remove_prefix(1);
      continue;
    }
    if (IsControl(decoded.code) || ReordersText(decoded.code)) {
      AppendPlaceholder(decoded.code, out);
    } else {
      out.append(bytes.substr(0, decoded.length));
    }
    bytes.remove_prefix(decoded.length);
  }
}

}  // namespace quarnel::convert
