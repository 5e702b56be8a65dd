// The C boundary: a library call's work, with every exception it may throw
// turned into a status and a text, so that nothing unwinds into a C caller.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "libquarnel/quarnel.h"

namespace quarnel::library {

inline constexpr std::string_view kNoMemory = "no memory";

// Writes `text` into the caller's buffer as snprintf does.
inline void WriteResult(std::string_view text, char* buffer, std::size_t buffer_size,
                        std::size_t* result_length) {
  if (result_length != nullptr) *result_length = text.size();
  if (buffer == nullptr || buffer_size == 0) return;
  const std::size_t copied = std::min(text.size(), buffer_size - 1);
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
}

// What a call that failed unforeseen gives: QUARNEL_INVALID, and a text
// naming the exception's own, when there is memory left to say it.
inline int Failed(const char* what, char* buffer, std::size_t buffer_size,
                  std::size_t* result_length) noexcept {
  try {
    WriteResult("the library failed: " + std::string(what) + "; nothing is computed", buffer, buffer_size,
                result_length);
  } catch (...) {
    WriteResult("the library failed; nothing is computed", buffer, buffer_size, result_length);
  }
  return QUARNEL_INVALID;
}

// Runs `work` (which writes its own result and returns its status). A lack
// of memory is QUARNEL_NO_MEMORY; any other exception means the library
// could not compute what it was given, which its caller can only report:
// QUARNEL_INVALID with a text that says so.
template <typename Work>
int GuardedCall(Work work, char* buffer, std::size_t buffer_size, std::size_t* result_length) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    WriteResult(kNoMemory, buffer, buffer_size, result_length);
    return QUARNEL_NO_MEMORY;
  } catch (const std::exception& exception) {
    return Failed(exception.what(), buffer, buffer_size, result_length);
  } catch (...) {
    return Failed("an exception of an unknown type", buffer, buffer_size, result_length);
  }
}

}  // namespace quarnel::library
