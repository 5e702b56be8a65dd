// The C boundary: whatever a call's work throws comes back as a status and
// a text, and the work's own status and text pass through.
#include "libquarnel/guarded_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

TEST(GuardedCallTest, EveryExceptionIsAStatusAndAText) {
  struct Case {
    const char* what;
    std::function<int(char*, std::size_t, std::size_t*)> work;
    int status;
    std::string text;
  };
  // A work that writes its own result keeps its status and text. std::bad_alloc maps to
  // QUARNEL_NO_MEMORY, another standard exception to QUARNEL_INVALID with its what() text inside,
  // and any other thrown value to QUARNEL_INVALID with a fixed text.
  const Case cases[] = {
      {"the work's own result",
       [](char* buffer, std::size_t size, std::size_t* length) {
         quarnel::library::WriteResult("14.5038", buffer, size, length);
         return QUARNEL_OK;
       },
       QUARNEL_OK, "14.5038"},
      {"a lack of memory", [](char*, std::size_t, std::size_t*) -> int { throw std::bad_alloc(); },
       QUARNEL_NO_MEMORY, "no memory"},
      {"a standard exception",
       [](char*, std::size_t, std::size_t*) -> int { throw std::length_error("basic_string::_M_create"); },
       QUARNEL_INVALID, "the library failed: basic_string::_M_create; nothing is computed"},
      {"anything else", [](char*, std::size_t, std::size_t*) -> int { throw 42; }, QUARNEL_INVALID,
       "the library failed: an exception of an unknown type; nothing is computed"},
  };
  for (const Case& c : cases) {
    // The buffer is preset, so a call that left it untouched would fail the text check.
    char buffer[128] = "unwritten";
    std::size_t length = 0;
    // The work is bound to the same buffer, size and length that GuardedCall gets, so both the
    // work's own writes and the failure texts land where the checks look.
    const int status = quarnel::library::GuardedCall([&] { return c.work(buffer, sizeof buffer, &length); },
                                                     buffer, sizeof buffer, &length);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(std::string(buffer), c.text) << c.what;
    // The length counts the text without its NUL; 128 bytes hold each case's text whole, so no
    // text is cut.
    EXPECT_EQ(length, c.text.size()) << c.what;
  }
}

}  // namespace
