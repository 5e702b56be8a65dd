#include "convert/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quarnel::convert {
namespace {

std::string ForTerminal(std::string_view bytes) {
  std::string shown;
  AppendForTerminal(bytes, shown);
  return shown;
}

TEST(TerminalTextTest, ControlsAndReorderingCharactersBecomePlaceholders) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\x1b[31mred", "<U+001B>[31mred"},
      {std::string_view("a\0b", 3), "a<U+0000>b"},
      {"\r\n", "<U+000D><U+000A>"},
      {"\x7f", "<U+007F>"},
      {"\xc2\x9b"
       "1m",
       "<U+009B>1m"},  // C1 in UTF-8
      {"\xc2\x85", "<U+0085>"},
      {"1\xe2\x80\xae"
       "2",
       "1<U+202E>2"},
      {"\xe2\x81\xa6\xe2\x81\xa9", "<U+2066><U+2069>"},
      {"\xd8\x9c", "<U+061C>"},
      {"\xe2\x80\x8e\xe2\x80\x8f", "<U+200E><U+200F>"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(ForTerminal(bytes), shown) << bytes;
}

TEST(TerminalTextTest, OtherCharactersPassUnchanged) {
  for (const std::string_view bytes : {
           std::string_view("tab\tstays"),
           std::string_view("1,5 \xc2\xb0"
                            "C N/mm\xc2\xb2"),    // degree sign, superscript two
           std::string_view("\xf0\x9f\x99\x82"),  // beyond U+FFFF
           std::string_view("\xe2\x80\x8d"),      // the zero-width joiner reorders nothing
       }) {
    EXPECT_EQ(ForTerminal(bytes), bytes);
  }
}

// A byte that is no part of a well-formed character is named, whatever a
// terminal would make of it: nothing, an unknown character, or a C1 control
// for a terminal reading 8-bit text. A malformed sequence never hides a
// control: each of its bytes is judged on its own.
TEST(TerminalTextTest, BytesThatAreNotUtf8BecomePlaceholders) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1\xff", "1<0xFF>"},
      {"\xa0\xfe", "<0xA0><0xFE>"},
      {"\x9b"
       "1m",
       "<0x9B>1m"},
      {"\xc0\x9b", "<0xC0><0x9B>"},                      // ESC in an overlong form
      {"\xe2\x80\x1b", "<0xE2><0x80><U+001B>"},          // cut by a control
      {"\xed\xa0\x80", "<0xED><0xA0><0x80>"},            // a surrogate
      {"\xf4\x90\x80\x80", "<0xF4><0x90><0x80><0x80>"},  // beyond U+10FFFF
      {"\xe2\x82", "<0xE2><0x82>"},                      // cut by the end
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(ForTerminal(bytes), shown) << bytes;
}

}  // namespace
}  // namespace quarnel::convert
