/*
 * Gives an error message the box's final period, and names the bidirectional formatting characters
 * that terminal text replaces.
 */
#include "core/error_text.h"

namespace quarnel {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

bool ReordersText(char32_t code) {
  return code == U'\u061C' || code == U'\u200E' || code == U'\u200F' ||
         (code >= U'\u202A' && code <= U'\u202E') || (code >= U'\u2066' && code <= U'\u2069');
}

}  // namespace quarnel
