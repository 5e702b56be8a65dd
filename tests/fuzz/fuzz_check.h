// Shared checks of the fuzz targets: a broken invariant aborts, so that
// libFuzzer keeps the input that broke it.
#pragma once

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/core.h"

namespace quarnel::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "invariant broken: %s (text of %zu bytes)\n", what, text.size());
  std::abort();
}

// No fault may leave a pending status behind, on success or on error.
inline void ExpectCleanStatus(std::string_view text) {
  if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0)
    Fail("pending floating-point fault", text);
}

// Every text rendered for a finite double reads back, but the one of the
// largest doubles, whose value lies above the double range.
inline void ExpectReadsBack(const std::string& rendered, char mark) {
  const std::string largest = std::string("1") + mark + "79769313486232E308";
  if (rendered == largest || rendered == "-" + largest) return;
  try {
    ReadNumber(rendered, mark);
  } catch (const Exception&) {
    Fail("a rendered text does not read back", rendered);
  }
}

// An input's decimal mark and the bytes after the one that chose it.
struct Input {
  char mark;
  std::string_view rest;
};

// Starts an input: status flags cleared, so that each input's checks see
// only what it caused, and the decimal mark taken from its first byte.
inline Input StartInput(std::string_view data) {
  std::feclearexcept(FE_ALL_EXCEPT);
  if (data.empty()) return {'.', data};
  return {(data[0] & 1) != 0 ? ',' : '.', data.substr(1)};
}

}  // namespace quarnel::fuzz
