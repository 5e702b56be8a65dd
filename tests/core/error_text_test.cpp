#include "core/error_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel {
namespace {

// A "." follows a message whose last byte lies above "." (46).
TEST(ErrorBoxTextTest, AppendsAPeriodAfterCodesAbove46) {
  const std::pair<std::string, std::string> cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"'' is not a valid floating point value", "'' is not a valid floating point value."},
      {"x1", "x1."},
      {"a/", "a/."},  // "/" is 47
      {"Done.", "Done."},
      {"a-", "a-"},  // "-" is 45
      {"(x)", "(x)"},
      {"x!", "x!"},
      {"x ", "x "},
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9."},  // the last byte of a UTF-8 character is above 127
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text) << message;
}

TEST(ReordersTextTest, NamesExactlyTheDirectionControls) {
  for (const char32_t code : {U'\u061C', U'\u200E', U'\u200F', U'\u202A', U'\u202E', U'\u2066', U'\u2069'}) {
    EXPECT_TRUE(ReordersText(code)) << static_cast<unsigned>(code);
  }
  // Their neighbours, and invisible characters that reorder nothing.
  for (const char32_t code : {U'\u061B', U'\u200D', U'\u2010', U'\u2029', U'\u202F', U'\u2065', U'\u206A',
                              U'\u00AD', U'\uFEFF', U'a'}) {
    EXPECT_FALSE(ReordersText(code)) << static_cast<unsigned>(code);
  }
}

}  // namespace
}  // namespace quarnel
