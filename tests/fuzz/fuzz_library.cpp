// libquarnel's C interface on arbitrary texts, decimal marks (any byte) and
// buffer sizes, under an unusual floating-point environment half the time.
// Whatever comes in: a known status; a buffer of the size given gets the
// result's first bytes and a NUL and nothing beyond (AddressSanitizer sees
// each buffer at its exact size); a buffer of the whole length gets the
// same status and the whole text, the same in either environment; the
// caller's environment is as it was.
#include <quarnel.h>

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"

using namespace quarnel;

namespace {

constexpr const char* kFields[] = {"bar", "psi", "cel", "far", "nmm", "ksi", "KsiBox", "kpa"};
constexpr std::size_t kFieldChoices = std::size(kFields) + 1;  // and the interpolation

struct Call {
  const char* field;  // nullptr: the interpolation
  std::string_view texts[5];
  char mark;
};

struct Result {
  int status;
  std::string text;
};

Result Run(const Call& call, std::size_t buffer_size) {
  std::vector<char> buffer(buffer_size);
  std::size_t length = 0;
  int status;
  if (call.field != nullptr) {
    status = quarnel_convert(call.field, call.texts[0].data(), call.texts[0].size(), call.mark,
                             buffer_size != 0 ? buffer.data() : nullptr, buffer_size, &length);
  } else {
    const char* pointers[5];
    std::size_t lengths[5];
    for (int i = 0; i < 5; ++i) {
      pointers[i] = call.texts[i].data();
      lengths[i] = call.texts[i].size();
    }
    status = quarnel_interpolate(pointers, lengths, call.mark, buffer_size != 0 ? buffer.data() : nullptr,
                                 buffer_size, &length);
  }
  if (buffer_size == 0) return {status, std::string(length, '?')};
  const std::size_t copied = std::min(length, buffer_size - 1);
  if (buffer[copied] != '\0') fuzz::Fail("the buffer's text does not end in a NUL", call.texts[0]);
  std::string text(buffer.data(), copied);
  text.resize(length, '?');  // the length said, for the comparison with the whole text
  return {status, text};
}

bool KnownStatus(int status, bool interpolation) {
  const int outcome = status & ~QUARNEL_CUT;
  if (quarnel_status_word(status) == nullptr) return false;
  if (interpolation) return status == QUARNEL_OK || status == QUARNEL_ERROR || status == QUARNEL_INVALID;
  return outcome <= QUARNEL_NO_MEMORY;
}

void UseUnusualEnvironment() {
  std::fesetround(FE_DOWNWARD);
  std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  Call call{};
  call.mark = static_cast<char>(data[0]);
  const std::size_t buffer_size = data[1] % 64;
  const std::size_t choice = data[2] % kFieldChoices;
  call.field = choice < std::size(kFields) ? kFields[choice] : nullptr;
  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  for (std::string_view& text : call.texts) {
    const std::size_t bar = call.field != nullptr ? std::string_view::npos : rest.find('|');
    text = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }

  const bool unusual = (data[1] & 0x80) != 0;
  std::fenv_t callers;
  std::fegetenv(&callers);
  if (unusual) UseUnusualEnvironment();
  const int rounding = std::fegetround();
  const int flags = std::fetestexcept(FE_ALL_EXCEPT);
  const Result cut_short = Run(call, buffer_size);
  const Result whole = Run(call, cut_short.text.size() + 1);
  if (std::fegetround() != rounding || std::fetestexcept(FE_ALL_EXCEPT) != flags)
    fuzz::Fail("the caller's floating-point environment changed", call.texts[0]);
  std::fesetenv(&callers);

  const bool interpolation = call.field == nullptr;
  if (!KnownStatus(whole.status, interpolation)) fuzz::Fail("an unknown status", call.texts[0]);
  if (cut_short.status != whole.status) fuzz::Fail("the buffer's size changed the status", call.texts[0]);
  if (whole.text.substr(0, buffer_size == 0 ? 0 : buffer_size - 1) !=
      cut_short.text.substr(0, buffer_size == 0 ? 0 : buffer_size - 1))
    fuzz::Fail("a short buffer got other bytes than the whole text's first", call.texts[0]);
  if (whole.text.size() != cut_short.text.size())
    fuzz::Fail("the length depends on the buffer", call.texts[0]);

  const bool usable_mark =
      call.mark > ' ' && call.mark <= '~' && std::strchr("0123456789+-Ee", call.mark) == nullptr;
  const bool known_field = interpolation || std::strcmp(call.field, "kpa") != 0;
  if ((whole.status == QUARNEL_INVALID) != (!usable_mark || !known_field))
    fuzz::Fail("invalid for a call that is not, or the other way round", call.texts[0]);
  if (!interpolation && known_field && usable_mark) {
    const std::string_view text = call.texts[0];
    const bool cut = quarnel_kept_length(text.data(), text.size()) != text.size();
    if (((whole.status & QUARNEL_CUT) != 0) != cut) fuzz::Fail("cut, or not, against the kept length", text);
  }

  // The same call in the other environment gives the same text.
  if (!unusual) UseUnusualEnvironment();
  const Result other = Run(call, whole.text.size() + 1);
  std::fesetenv(&callers);
  if (other.status != whole.status || other.text != whole.text)
    fuzz::Fail("the caller's floating-point environment changed a result", call.texts[0]);
  return 0;
}
