/*
 * Checks the error types at compile time and at run time: static assertions fix which class
 * derives from which, and two tests check the message each error gives through both Message() and
 * what().
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace quarnel {
namespace {

// The family tree.
static_assert(std::is_base_of_v<std::exception, Exception>);
static_assert(std::is_base_of_v<Exception, EConvertError>);
static_assert(std::is_base_of_v<Exception, EExternal>);
static_assert(std::is_base_of_v<EExternal, EMathError>);
static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
static_assert(std::is_base_of_v<EMathError, EOverflow>);
static_assert(std::is_base_of_v<EMathError, EUnderflow>);
static_assert(std::is_base_of_v<Exception, EVariantError>);
static_assert(std::is_base_of_v<Exception, EAbort>);
// EConvertError is not under EExternal, so a handler that catches EExternal or EMathError does not
// catch a conversion error.
static_assert(!std::is_base_of_v<EExternal, EConvertError>);

TEST(ErrorFamilyTest, CarriesItsMessage) {
  // Each error is copied into a plain Exception here, so its message must survive that copy.
  const std::pair<Exception, std::string> cases[] = {
      {EZeroDivide(), "Floating point division by zero"},
      {EInvalidOp(), "Invalid floating point operation"},
      {EOverflow(), "Floating point overflow"},
      {EUnderflow(), "Floating point underflow"},
      {EVariantError(), "Invalid variant type conversion"},
      {EAbort(), ""},
      {EConvertError("abc"), "'abc' is not a valid floating point value"},
      {EConvertError(""), "'' is not a valid floating point value"},
      {EConvertError("  5 "), "'  5 ' is not a valid floating point value"},
  };
  for (const auto& [error, message] : cases) {
    EXPECT_EQ(error.Message(), message);
    // what() must give the same text as Message(); for EAbort both are empty.
    EXPECT_STREQ(error.what(), message.c_str());
  }
}

// The text goes into the message literally, whatever it holds.
TEST(ErrorFamilyTest, ConvertErrorQuotesAnyBytesLiterally) {
  // Format placeholders, an embedded NUL, bytes that are not UTF-8 and a mebibyte of text must
  // each appear between the quotes unchanged.
  for (const std::string& text : {std::string("%s%n%d"), std::string("{}"), std::string("a\0b", 3),
                                  std::string("\xB0\xFF\x80"), std::string(1 << 20, 'x')}) {
    EXPECT_EQ(EConvertError(text).Message(), "'" + text + "' is not a valid floating point value");
  }
}

}  // namespace
}  // namespace quarnel
