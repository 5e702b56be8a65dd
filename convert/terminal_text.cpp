/*
 * Makes raw bytes safe to print on a terminal. AppendForTerminal decodes the bytes one UTF-8
 * character at a time. It copies ordinary characters as their own bytes, writes controls and
 * reordering characters as "<U+XXXX>", and writes each undecodable byte as "<0xXX>".
 */
#include "convert/terminal_text.h"

#include <array>

#include "core/error_text.h"
#include "core/utf8.h"

namespace quarnel::convert {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

bool IsControl(char32_t code) {
  return (code < 0x20 && code != '\t') || code == kDelete || (code >= kFirstC1 && code <= kLastC1);
}

void AppendHex(char32_t value, int digits, std::string& out) {
  // Writes the low `digits` nibbles, most significant first: 0x1B with 4 digits gives shifts 12,
  // 8, 4 and 0, and so "001B".
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xFu];
}

void AppendCharacterPlaceholder(char32_t code, std::string& out) {
  out += "<U+";
  // Four digits suffice, since every replaced code is at most U+2069.
  AppendHex(code, 4, out);
  out += '>';
}

void AppendBytePlaceholder(unsigned char byte, std::string& out) {
  out += "<0x";
  AppendHex(byte, 2, out);
  out += '>';
}

}  // namespace

void AppendForTerminal(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    const Utf8Character character = DecodeUtf8(bytes);
    if (character.length == 0) {
      AppendBytePlaceholder(static_cast<unsigned char>(bytes[0]), out);
      // Dropping exactly one byte keeps the loop moving; removing a zero length would loop
      // forever.
      bytes.remove_prefix(1);
      continue;
    }
    if (IsControl(character.code) || ReordersText(character.code)) {
      AppendCharacterPlaceholder(character.code, out);
    } else {
      out.append(bytes.substr(0, character.length));
    }
    bytes.remove_prefix(character.length);
  }
}

}  // namespace quarnel::convert
