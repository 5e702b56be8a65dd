// The C interface over the core's WindowText, the same code quarnel-convert
// gives its texts from. Nothing unwinds out of it: every error of the core
// is a status and a text, and so is a lack of memory.
#include "libquarnel/quarnel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "core/decimal_mark.h"
#include "core/floating_point_environment.h"
#include "core/typing_limit.h"
#include "core/window_text.h"

namespace quarnel::library {

namespace {

constexpr std::string_view kNoMemory = "no memory";
constexpr std::size_t kUnitFieldTexts = 1;

// Writes `text` into the caller's buffer as snprintf does.
void WriteResult(std::string_view text, char* buffer, std::size_t buffer_size, std::size_t* result_length) {
  if (result_length != nullptr) *result_length = text.size();
  if (buffer == nullptr || buffer_size == 0) return;
  const std::size_t copied = std::min(text.size(), buffer_size - 1);
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string UnknownField(std::string_view field) {
  std::string short_names, window_names;
  for (const UnitField& unit_field : kUnitFields) {
    short_names += std::string(short_names.empty() ? "" : ", ") + std::string(unit_field.short_name);
    window_names += std::string(window_names.empty() ? "" : ", ") + std::string(unit_field.name);
  }
  return "unknown field " + Quoted(field) + ": the fields are " + short_names + ", or the window's names " +
         window_names + ", in any letter case";
}

std::string UnusableMark(char mark) {
  return "invalid decimal mark " + Quoted(std::string_view(&mark, 1)) +
         ": one printable ASCII character is needed, other than a digit, +, -, E, e and the space";
}

std::string NullText(std::size_t length) {
  return "a text is NULL but its length is " + std::to_string(length);
}

int Invalid(const std::string& why, char* buffer, std::size_t buffer_size, std::size_t* result_length) {
  WriteResult(why, buffer, buffer_size, result_length);
  return QUARNEL_INVALID;
}

int NoMemory(char* buffer, std::size_t buffer_size, std::size_t* result_length) {
  WriteResult(kNoMemory, buffer, buffer_size, result_length);
  return QUARNEL_NO_MEMORY;
}

int StatusOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kOk:
      return QUARNEL_OK;
    case Outcome::kError:
      return QUARNEL_ERROR;
    case Outcome::kRefused:
      break;
  }
  return QUARNEL_REFUSED;
}

}  // namespace

}  // namespace quarnel::library

using namespace quarnel;
using namespace quarnel::library;

// The library is compiled with its symbols hidden; these are the ones it
// exports, and its version script names them again.
#define QUARNEL_EXPORT [[gnu::visibility("default")]]

extern "C" QUARNEL_EXPORT int quarnel_convert(const char* field, const char* text, size_t text_length,
                                              char decimal_mark, char* buffer, size_t buffer_size,
                                              size_t* result_length) {
  try {
    const std::string_view name = field != nullptr ? std::string_view(field) : std::string_view();
    const std::optional<UnitField> unit_field = FindUnitField(name);
    if (field == nullptr || !unit_field)
      return Invalid(UnknownField(field != nullptr ? name : "(NULL)"), buffer, buffer_size, result_length);
    if (!UsableAsDecimalMark(decimal_mark))
      return Invalid(UnusableMark(decimal_mark), buffer, buffer_size, result_length);
    if (text == nullptr && text_length != 0)
      return Invalid(NullText(text_length), buffer, buffer_size, result_length);
    const std::array<std::string_view, kUnitFieldTexts> texts = {std::string_view(text, text_length)};

    const CalculationEnvironment environment;
    WindowText window_text(decimal_mark);
    const Outcome outcome = window_text.Compute(Computation{unit_field, kUnitFieldTexts}, texts);
    const int status = StatusOf(outcome) | (window_text.Cut() ? QUARNEL_CUT : 0);
    if (outcome == Outcome::kRefused) {
      WriteResult(RefusalReason(name, window_text.Kept(), decimal_mark), buffer, buffer_size, result_length);
    } else {
      WriteResult(window_text.Text(), buffer, buffer_size, result_length);
    }
    return status;
  } catch (const std::bad_alloc&) {
    return NoMemory(buffer, buffer_size, result_length);
  }
}

extern "C" QUARNEL_EXPORT int quarnel_interpolate(const char* const texts[5], const size_t lengths[5],
                                                  char decimal_mark, char* buffer, size_t buffer_size,
                                                  size_t* result_length) {
  try {
    if (texts == nullptr || lengths == nullptr)
      return Invalid("the texts or their lengths are NULL", buffer, buffer_size, result_length);
    if (!UsableAsDecimalMark(decimal_mark))
      return Invalid(UnusableMark(decimal_mark), buffer, buffer_size, result_length);
    std::array<std::string_view, kInterpolationTexts> views;
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (texts[i] == nullptr && lengths[i] != 0)
        return Invalid(NullText(lengths[i]), buffer, buffer_size, result_length);
      views[i] = std::string_view(texts[i], lengths[i]);
    }

    const CalculationEnvironment environment;
    WindowText window_text(decimal_mark);
    const Outcome outcome = window_text.Compute(Computation{std::nullopt, kInterpolationTexts}, views);
    WriteResult(window_text.Text(), buffer, buffer_size, result_length);
    return StatusOf(outcome);
  } catch (const std::bad_alloc&) {
    return NoMemory(buffer, buffer_size, result_length);
  }
}

extern "C" QUARNEL_EXPORT size_t quarnel_kept_length(const char* text, size_t text_length) {
  if (text == nullptr) return 0;
  return KeptByTypingLimit(std::string_view(text, text_length)).size();
}

extern "C" QUARNEL_EXPORT const char* quarnel_status_word(int status) {
  // The computations' words are the ones quarnel-convert's tables write
  // (StatusWord); each is a literal, so its view ends in a NUL.
  const bool cut = status >= 0 && (status & QUARNEL_CUT) != 0;
  switch (cut ? status & ~QUARNEL_CUT : status) {
    case QUARNEL_OK:
      return StatusWord(Outcome::kOk, cut).data();
    case QUARNEL_ERROR:
      return StatusWord(Outcome::kError, cut).data();
    case QUARNEL_REFUSED:
      return StatusWord(Outcome::kRefused, cut).data();
    case QUARNEL_INVALID:
      return cut ? nullptr : "invalid";
    case QUARNEL_NO_MEMORY:
      return cut ? nullptr : kNoMemory.data();
    default:
      return nullptr;
  }
}

extern "C" QUARNEL_EXPORT const char* quarnel_version(void) { return QUARNEL_VERSION; }
