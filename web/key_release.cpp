// One key release in a unit field of the page, on the field's whole text:
// the window's step, where quarnel_convert() takes the text as a paste into
// a fresh window and cuts it to what the field keeps. A unit field can hold
// a longer text the page wrote into it (the conversion of its paired
// field), and a key release there converts all of it, as in the window.
// Nothing unwinds out of it: an error of the core is a status and a text.
#include "core/key_release.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "core/decimal_mark.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "core/floating_point_environment.h"
#include "core/window_text.h"
#include "libquarnel/quarnel.h"

namespace {

void WriteResult(std::string_view text, char* buffer, std::size_t buffer_size, std::size_t* result_length) {
  *result_length = text.size();
  if (buffer_size == 0) return;
  const std::size_t copied = text.size() < buffer_size ? text.size() : buffer_size - 1;
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
}

}  // namespace

// The paired field's text after a key release in the unit field `field`
// ("bar", "Psi", ...) holding `text` whole, with the mark `decimal_mark`;
// buffer and result_length as for quarnel_convert(). Returns
//   QUARNEL_OK       the paired field's final text;
//   QUARNEL_REFUSED  the range gate refused the text (the window then
//                    empties the paired field, unless it wrote the text
//                    itself); the result is empty;
//   QUARNEL_ERROR    the error box's text; the paired field keeps its text,
//                    since the read-back of a text the conversion wrote
//                    itself cannot fail;
//   QUARNEL_INVALID, QUARNEL_NO_MEMORY as quarnel_convert() does.
extern "C" int quarnel_web_key_release(const char* field, const char* text, size_t text_length,
                                       char decimal_mark, char* buffer, size_t buffer_size,
                                       size_t* result_length) {
  using namespace quarnel;
  try {
    const std::optional<UnitField> unit_field = FindUnitField(field);
    if (!unit_field || !UsableAsDecimalMark(decimal_mark)) {
      WriteResult("unknown field or unusable decimal mark", buffer, buffer_size, result_length);
      return QUARNEL_INVALID;
    }
    const quarnel::CalculationEnvironment environment;
    std::optional<std::string> paired;
    try {
      paired = ConvertOnKeyRelease(unit_field->direction, std::string_view(text, text_length), decimal_mark);
    } catch (const Exception& error) {
      WriteResult(ErrorBoxText(error.Message()), buffer, buffer_size, result_length);
      return QUARNEL_ERROR;
    }
    if (!paired) {
      WriteResult("", buffer, buffer_size, result_length);
      return QUARNEL_REFUSED;
    }
    WriteResult(*paired, buffer, buffer_size, result_length);
    return QUARNEL_OK;
  } catch (const std::bad_alloc&) {
    WriteResult("no memory", buffer, buffer_size, result_length);
    return QUARNEL_NO_MEMORY;
  }
}
