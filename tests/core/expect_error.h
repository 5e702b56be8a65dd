// Checks that a call fails with exactly the given error kind and message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "core/errors.h"

namespace quarnel::testing {

// The dynamic type and message of the error the call raises, or "no error".
template <typename Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const Exception& error) {
    return std::string(typeid(error).name()) + ": " + error.Message();
  } catch (...) {
    return "an error outside the family";
  }
  return "no error";
}

template <typename Error>
std::string Describe(const std::string& message) {
  std::string text = typeid(Error).name();
  return text.append(": ").append(message);
}

}  // namespace quarnel::testing
