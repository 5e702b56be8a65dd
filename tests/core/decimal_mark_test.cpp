// LoadDecimalMark against real locales. The test set-up generates
// de_DE.UTF-8 into the build tree and points LOCPATH at it, so the test
// needs no system-wide locale.
#include "core/decimal_mark.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

// glibc's newlocale() keeps the split LOCPATH it builds when LOCPATH is
// set, as it is for these tests; LeakSanitizer builds are told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace quarnel {
namespace {

class LoadDecimalMarkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    unsetenv("LANG");
    SetDecimalMark('.');
  }

  static void UseEnvironment(const char* lc_all, const char* lc_numeric, const char* lang) {
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", lc_all}, {"LC_NUMERIC", lc_numeric}, {"LANG", lang}}) {
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
};

TEST_F(LoadDecimalMarkTest, GermanLocaleGivesComma) {
  UseEnvironment("de_DE.UTF-8", nullptr, nullptr);
  SetDecimalMark('.');
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark(), ',');
}

TEST_F(LoadDecimalMarkTest, CLocaleGivesPoint) {
  UseEnvironment("C", nullptr, nullptr);
  SetDecimalMark(',');
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark(), '.');
}

TEST_F(LoadDecimalMarkTest, FollowsTheEnvironmentsPrecedence) {
  UseEnvironment(nullptr, "de_DE.UTF-8", "C");
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark(), ',') << "LC_NUMERIC comes before LANG";

  UseEnvironment(nullptr, nullptr, "de_DE.UTF-8");
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark(), ',') << "LANG when nothing else is set";

  UseEnvironment("C", "de_DE.UTF-8", "de_DE.UTF-8");
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark(), '.') << "LC_ALL comes first";
}

TEST_F(LoadDecimalMarkTest, UnknownLocaleGivesPoint) {
  UseEnvironment("xx_NOWHERE.UTF-8", nullptr, nullptr);
  SetDecimalMark(',');
  LoadDecimalMark();
  EXPECT_EQ(DecimalMark(), '.');
}

TEST_F(LoadDecimalMarkTest, LeavesTheProcessLocaleAlone) {
  std::setlocale(LC_ALL, "C");
  UseEnvironment("de_DE.UTF-8", nullptr, nullptr);
  LoadDecimalMark();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

}  // namespace
}  // namespace quarnel
