#include "core/errors.h"

namespace quarnel {

namespace {

// Built by concatenation, never by a format string, so that any bytes of the
// text (NULs, "%n", braces) appear literally.
std::string ConvertErrorMessage(std::string_view text) {
  constexpr std::string_view kOpen = "'";
  constexpr std::string_view kClose = "' is not a valid floating point value";
  std::string message;
  message.reserve(kOpen.size() + text.size() + kClose.size());
  message.append(kOpen).append(text).append(kClose);
  return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view text) : Exception(ConvertErrorMessage(text)) {}

}  // namespace quarnel
