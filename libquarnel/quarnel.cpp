// The C interface over the core's WindowText, the same code quarnel-convert
// gives its texts from. Nothing unwinds out of it: every error of the core
// is a status and a text, and so is a lack of memory or any other exception
// (GuardedCall).
#include "libquarnel/quarnel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/decimal_mark.h"
#include "core/floating_point_environment.h"
#include "core/typing_limit.h"
#include "core/window_text.h"
#include "libquarnel/guarded_call.h"

namespace quarnel::library {

namespace {

// A conversion computes from one text, the unit field's; this count sizes the texts array and
// tells Computation how many texts it gets.
constexpr std::size_t kUnitFieldTexts = 1;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Builds two comma-separated lists in one pass over kUnitFields, one of short names and one of the
// window's names; the separator is added only once a list already holds a name.
std::string UnknownField(std::string_view field) {
  std::string short_names, window_names;
  for (const UnitField& unit_field : kUnitFields) {
    short_names += std::string(short_names.empty() ? "" : ", ") + std::string(unit_field.short_name);
    window_names += std::string(window_names.empty() ? "" : ", ") + std::string(unit_field.name);
  }
  return "unknown field " + Quoted(field) + ": the fields are " + short_names + ", or the window's names " +
         window_names + ", in any letter case";
}

// The mark is quoted as a view of exactly one byte, so the message shows the character as given,
// whatever it is.
std::string UnusableMark(char mark) {
  return "invalid decimal mark " + Quoted(std::string_view(&mark, 1)) +
         ": one printable ASCII character is needed, other than a digit, +, -, E, e and the space";
}

std::string NullText(std::size_t length) {
  return "a text is NULL but its length is " + std::to_string(length);
}

// Used for calls that are wrong before anything is computed: the reason becomes the result, as
// snprintf would write it.
int Invalid(const std::string& why, char* buffer, std::size_t buffer_size, std::size_t* result_length) {
  WriteResult(why, buffer, buffer_size, result_length);
  return QUARNEL_INVALID;
}

// Outcome::kRefused leaves the switch, so it reaches the return below, as would any value the
// switch does not list.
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

// The checks run in a fixed order (field, then decimal mark, then text), so a call with several
// faults reports the first one.
extern "C" QUARNEL_EXPORT int quarnel_convert(const char* field, const char* text, size_t text_length,
                                              char decimal_mark, char* buffer, size_t buffer_size,
                                              size_t* result_length) {
  return GuardedCall(
      [&] {
        // An empty view stands in for a NULL field so that FindUnitField always gets a valid view;
        // the NULL test below still rejects that call and names the field "(NULL)".
        const std::string_view name = field != nullptr ? std::string_view(field) : std::string_view();
        const std::optional<UnitField> unit_field = FindUnitField(name);
        if (field == nullptr || !unit_field)
          return Invalid(UnknownField(field != nullptr ? name : "(NULL)"), buffer, buffer_size,
                         result_length);
        if (!UsableAsDecimalMark(decimal_mark))
          return Invalid(UnusableMark(decimal_mark), buffer, buffer_size, result_length);
        // A NULL text is accepted only with length 0, which makes an empty view; any other length
        // is refused.
        if (text == nullptr && text_length != 0)
          return Invalid(NullText(text_length), buffer, buffer_size, result_length);
        const std::array<std::string_view, kUnitFieldTexts> texts = {std::string_view(text, text_length)};

        // The environment is set only after the checks pass, so a wrong call never touches the
        // caller's floating-point state; it is restored when the lambda returns, after the result
        // has been written.
        const CalculationEnvironment environment;
        WindowText window_text(decimal_mark);
        const Outcome outcome = window_text.Compute(Computation{unit_field, kUnitFieldTexts}, texts);
        // The cut flag is ORed onto any outcome: for example, a refused cut text gives 2 | 8 = 10.
        const int status = StatusOf(outcome) | (window_text.Cut() ? QUARNEL_CUT : 0);
        // When the window converts nothing, its own text stays empty, so the result is instead the
        // reason, built from the text the field kept.
        if (outcome == Outcome::kRefused) {
          WriteResult(RefusalReason(name, window_text.Kept(), decimal_mark), buffer, buffer_size,
                      result_length);
        } else {
          WriteResult(window_text.Text(), buffer, buffer_size, result_length);
        }
        return status;
      },
      buffer, buffer_size, result_length);
}

extern "C" QUARNEL_EXPORT int quarnel_interpolate(const char* const texts[5], const size_t lengths[5],
                                                  char decimal_mark, char* buffer, size_t buffer_size,
                                                  size_t* result_length) {
  return GuardedCall(
      [&] {
        if (texts == nullptr || lengths == nullptr)
          return Invalid("the texts or their lengths are NULL", buffer, buffer_size, result_length);
        if (!UsableAsDecimalMark(decimal_mark))
          return Invalid(UnusableMark(decimal_mark), buffer, buffer_size, result_length);
        // Reads texts[i] and lengths[i] for every index of views, so both arrays must hold at
        // least that many entries.
        std::array<std::string_view, kInterpolationTexts> views;
        for (std::size_t i = 0; i < views.size(); ++i) {
          if (texts[i] == nullptr && lengths[i] != 0)
            return Invalid(NullText(lengths[i]), buffer, buffer_size, result_length);
          views[i] = std::string_view(texts[i], lengths[i]);
        }

        const CalculationEnvironment environment;
        WindowText window_text(decimal_mark);
        // With no unit field, the computation is the interpolation; its result is never cut, so no
        // QUARNEL_CUT is added.
        const Outcome outcome = window_text.Compute(Computation{std::nullopt, kInterpolationTexts}, views);
        WriteResult(window_text.Text(), buffer, buffer_size, result_length);
        return StatusOf(outcome);
      },
      buffer, buffer_size, result_length);
}

// Repeats the whole interpolation. The lambda returns only 0 or 1, and GuardedCall gives 3 or 4
// for an exception, so comparing with 1 turns every failure into 0. No buffer is passed, so
// nothing is written.
extern "C" QUARNEL_EXPORT int quarnel_extrapolated(const char* const texts[5], const size_t lengths[5],
                                                   char decimal_mark) {
  // Whatever keeps the interpolation from ending QUARNEL_OK, a wrong call
  // or an exception included, is no extrapolation.
  return GuardedCall(
             [&] {
               // A wrong call gives 0 here rather than QUARNEL_INVALID.
               if (texts == nullptr || lengths == nullptr || !UsableAsDecimalMark(decimal_mark)) return 0;
               std::array<std::string_view, kInterpolationTexts> views;
               for (std::size_t i = 0; i < views.size(); ++i) {
                 if (texts[i] == nullptr && lengths[i] != 0) return 0;
                 views[i] = std::string_view(texts[i], lengths[i]);
               }
               const CalculationEnvironment environment;
               WindowText window_text(decimal_mark);
               const Outcome outcome =
                   window_text.Compute(Computation{std::nullopt, kInterpolationTexts}, views);
               return outcome == Outcome::kOk && window_text.Extrapolated() ? 1 : 0;
             },
             nullptr, 0, nullptr) == 1;
}

extern "C" QUARNEL_EXPORT size_t quarnel_kept_length(const char* text, size_t text_length) {
  // A NULL text keeps nothing, whatever text_length says.
  if (text == nullptr) return 0;
  // Nothing the measure uses can throw; were it ever to, no text is kept.
  try {
    return KeptByTypingLimit(std::string_view(text, text_length)).size();
  } catch (...) {
    return 0;
  }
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
      // QUARNEL_INVALID and QUARNEL_NO_MEMORY never carry QUARNEL_CUT, so either one with the flag
      // is no status.
      return cut ? nullptr : "invalid";
    case QUARNEL_NO_MEMORY:
      return cut ? nullptr : kNoMemory.data();
    default:
      return nullptr;
  }
}

// Gives the version string compiled into the library, which a binding compares with the one its
// own header gave it.
extern "C" QUARNEL_EXPORT const char* quarnel_version(void) { return QUARNEL_VERSION; }
