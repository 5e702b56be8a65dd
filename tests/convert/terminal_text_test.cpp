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
      {"\x9b"
       "1m",
       "<U+009B>1m"},  // C1 as an 8-bit terminal reads a lone byte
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

TEST(TerminalTextTest, OtherBytesPassUnchanged) {
  for (const std::string_view bytes : {
           std::string_view("tab\tstays"),
           std::string_view("1,5 \xc2\xb0"
                            "C N/mm\xc2\xb2"),    // degree sign, superscript two
           std::string_view("\xf0\x9f\x99\x82"),  // beyond U+FFFF
           std::string_view("\xff\xfe\xa0"),      // not UTF-8, no control either
           std::string_view("\xe2\x80\x8d"),      // the zero-width joiner reorders nothing
       }) {
    EXPECT_EQ(ForTerminal(bytes), bytes);
  }
}

// Malformed sequences never hide a control: each byte is judged on its own.
TEST(TerminalTextTest, MalformedSequencesAreReadByteByByte) {
  EXPECT_EQ(ForTerminal("\xc0\x9b"), "\xc0<U+009B>");              // ESC in an overlong form
  EXPECT_EQ(ForTerminal("\xe2\x80\x1b"), "\xe2<U+0080><U+001B>");  // cut by a control
  EXPECT_EQ(ForTerminal("\xed\xa0\x80"), "\xed\xa0<U+0080>");      // a surrogate
}

}  // namespace
}  // namespace quarnel::convert
