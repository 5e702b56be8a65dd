// The decimal mark from real locales, and the bytes that may be a mark. The
// build compiles de_DE.UTF-8 into the build tree and ctest points LOCPATH at
// it, so the tests need no system-wide locale.
#include "core/decimal_mark.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

// glibc's newlocale() keeps the split LOCPATH it builds when LOCPATH is
// set, as it is for these tests; LeakSanitizer builds are told so (the
// symbolizer names the function __argz_add_sep or argz_add_sep).
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace quarnel {
namespace {

void UseEnvironment(const char* lc_all, const char* lc_numeric, const char* lang) {
  for (const auto& [name, value] :
       {std::pair{"LC_ALL", lc_all}, {"LC_NUMERIC", lc_numeric}, {"LANG", lang}}) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
}

class DecimalMarkTest : public ::testing::Test {
 protected:
  void TearDown() override { UseEnvironment(nullptr, nullptr, nullptr); }
};

// One row of the environment's precedence: the three variables (nullptr:
// unset) and the mark they give.
struct LocaleRow {
  const char* name;
  const char* lc_all;
  const char* lc_numeric;
  const char* lang;
  char mark;
};

std::ostream& operator<<(std::ostream& out, const LocaleRow& row) { return out << row.name; }

class UserLocaleDecimalMarkTest : public DecimalMarkTest, public ::testing::WithParamInterface<LocaleRow> {};

TEST_P(UserLocaleDecimalMarkTest, FollowsTheEnvironment) {
  const LocaleRow& row = GetParam();
  UseEnvironment(row.lc_all, row.lc_numeric, row.lang);
  EXPECT_EQ(UserLocaleDecimalMark().mark, row.mark);
}

constexpr const char* kGerman = "de_DE.UTF-8";

INSTANTIATE_TEST_SUITE_P(
    Precedence, UserLocaleDecimalMarkTest,
    ::testing::Values(LocaleRow{"LcAllGerman", kGerman, nullptr, nullptr, ','},
                      LocaleRow{"LcAllC", "C", nullptr, nullptr, '.'},
                      LocaleRow{"LcNumericBeforeLang", nullptr, kGerman, "C", ','},
                      LocaleRow{"LangWhenNothingElse", nullptr, nullptr, kGerman, ','},
                      LocaleRow{"LcAllFirst", "C", kGerman, kGerman, '.'},
                      LocaleRow{"NothingSet", nullptr, nullptr, nullptr, '.'},
                      LocaleRow{"UnknownLocale", "xx_NOWHERE.UTF-8", nullptr, nullptr, '.'},
                      LocaleRow{"UnknownBeforeGerman", "xx_NOWHERE.UTF-8", kGerman, kGerman, '.'},
                      LocaleRow{"PointThatCannotBeAMark", "ps_AF.UTF-8", nullptr, nullptr, '.'}),
    [](const ::testing::TestParamInfo<LocaleRow>& info) { return std::string(info.param.name); });

// Where the locale's decimal point is not the mark, the settings say why:
// which variable named which locale, and what was wrong with it.
TEST_F(DecimalMarkTest, SaysWhyTheLocaleGivesNoMark) {
  using Problem = LocaleDecimalMark::Problem;
  struct Row {
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
    char mark;
    Problem problem;
    const char* variable;
    const char* locale;
    const char* point;
  };
  for (const Row& row : {
           Row{kGerman, nullptr, nullptr, ',', Problem::kNone, "LC_ALL", kGerman, ","},
           Row{"", kGerman, "C", ',', Problem::kNone, "LC_NUMERIC", kGerman, ","},
           Row{nullptr, nullptr, nullptr, '.', Problem::kNone, "", "", "."},
           Row{"xx_NOWHERE.UTF-8", kGerman, nullptr, '.', Problem::kNotInstalled, "LC_ALL",
               "xx_NOWHERE.UTF-8", ""},
           Row{nullptr, nullptr, "ps_AF.UTF-8", '.', Problem::kUnusablePoint, "LANG", "ps_AF.UTF-8",
               "\xd9\xab"},
       }) {
    UseEnvironment(row.lc_all, row.lc_numeric, row.lang);
    const LocaleDecimalMark settings = UserLocaleDecimalMark();
    SCOPED_TRACE(std::string(row.variable) + "=" + row.locale);
    EXPECT_EQ(settings.mark, row.mark);
    EXPECT_EQ(settings.problem, row.problem);
    EXPECT_EQ(settings.variable, row.variable);
    EXPECT_EQ(settings.locale, row.locale);
    EXPECT_EQ(settings.point, row.point);
  }
}

TEST_F(DecimalMarkTest, ReadingLeavesTheProcessLocaleAlone) {
  std::setlocale(LC_ALL, "C");
  UseEnvironment(kGerman, nullptr, nullptr);
  EXPECT_EQ(UserLocaleDecimalMark().mark, ',');
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

// Only a printable ASCII character that plays no other part in a number
// text is a mark: a byte of a UTF-8 sequence, a control character or NUL
// would let texts that are not numbers read; a digit, a sign, "E" or a space
// would make number texts read two ways.
TEST_F(DecimalMarkTest, OnlyACharacterOfNoOtherUseIsAMark) {
  for (const char mark : {',', '.', '~', '\'', '!', '/', ':', 'D', 'f'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(mark)));
    EXPECT_TRUE(UsableAsDecimalMark(mark));
  }
  for (const char not_a_mark : {'\0', '\x01', '\x1F', '\n', '\x7F', '\x80', '\xAB', '\xC2', '\xFF', ' ', '0',
                                '1', '9', '+', '-', 'E', 'e'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(not_a_mark)));
    EXPECT_FALSE(UsableAsDecimalMark(not_a_mark));
  }
}

}  // namespace
}  // namespace quarnel
