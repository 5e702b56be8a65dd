// What a unit field keeps of a pasted text: eight characters as the window
// counts them, cut only where one character as the user sees it ends.
#include "core/typing_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quarnel {
namespace {

// One row: why labels a failure, text is what is pasted and kept is the prefix the field must
// keep; string_view holds the raw bytes, including ones that are not UTF-8.
struct Kept {
  const char* why;
  std::string_view text;
  std::string_view kept;
};

// Characters are counted in the window's units, where one beyond U+FFFF counts two, and a whole
// user-visible character is kept only if all its units fit: six digits and one such emoji make
// eight, so the trailing 9 goes, while a letter whose accent would be the ninth unit is dropped
// with it.
TEST(TypingLimitTest, KeepsTheFirstWholeCharactersThatFit) {
  // U+1F600 and the regional indicators lie beyond U+FFFF and count two.
  const Kept cases[] = {
      {"empty", "", ""},
      {"eight fit", "12345678", "12345678"},
      {"ninth cut", "123456.789", "123456.7"},
      {"a sign counts", "-17.777778", "-17.7777"},
      {"two-byte characters count one", "1234\xc2\xb0\xc2\xb0\xc2\xb0\xc2\xb0",
       "1234\xc2\xb0\xc2\xb0\xc2\xb0\xc2\xb0"},
      {"emoji over the limit", "1234567\xf0\x9f\x98\x80", "1234567"},
      {"emoji up to the limit",
       "123456\xf0\x9f\x98\x80"
       "9",
       "123456\xf0\x9f\x98\x80"},
      {"letter with its accent kept whole", "1234567e\xcc\x81", "1234567"},
      {"letter with its accent that fits", "123456e\xcc\x81x", "123456e\xcc\x81"},
      {"\\r\\n is one character", "1234567\r\n", "1234567"},
      {"a lone \\r before \\r\\n", "123456\r\r\n", "123456\r"},
      {"controls are characters of their own", "12345678\x1b", "12345678"},
      {"a flag of two indicators", "12\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab\xf0\x9f\x87\xb7",
       "12\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa"},
      {"indicators pair from the first",
       "1\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab"
       "23",
       "1\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab"
       "2"},
      {"joined emoji", "1234\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", "1234"},
      {"a joiner after a letter joins nothing after it", "123456a\xe2\x80\x8d\xf0\x9f\x91\xa9",
       "123456a\xe2\x80\x8d"},
      {"Hangul jamo make one syllable", "1234567\xe1\x84\x80\xe1\x85\xa1", "1234567"},
      {"Hangul syllable and trailing jamo", "1234567\xea\xb0\x80\xe1\x86\xa8", "1234567"},
      {"a prepended mark joins what follows",
       "1234567\xd8\x80"
       "1",
       "1234567"},
      {"a spacing mark joins what precedes", "1234567\xe0\xa4\x95\xe0\xa4\xbf", "1234567"},
      {"bytes that are not UTF-8 count one each", "1234567\xff\xfe", "1234567\xff"},
      {"no room for the first character", "e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81",
       ""},
  };
  // A plain loop over the rows; the streamed why names the failing row, since these rows carry no
  // test names of their own.
  for (const Kept& row : cases) EXPECT_EQ(KeptByTypingLimit(row.text), row.kept) << row.why;
}

TEST(TypingLimitTest, AnyLengthReadsOnlyItsHead) {
  // A "1" followed by 2^20 zeros: the result must still be just the first eight characters,
  // however long the rest is.
  const std::string long_text = "1" + std::string(1 << 20, '0');
  EXPECT_EQ(KeptByTypingLimit(long_text), "10000000");
}

}  // namespace
}  // namespace quarnel
