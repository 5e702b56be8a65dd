/*
 * Maps separator names to bytes and back through kSeparators, writes columns in quotes, and words
 * the reasons a quoted column could not be read.
 */
#include "convert/dialect.h"

namespace quarnel::convert {

std::optional<char> FindSeparator(std::string_view name) {
  for (const Separator& separator : kSeparators) {
    if (separator.name == name) return separator.byte;
  }
  return std::nullopt;
}

// The reverse of FindSeparator; a byte not in kSeparators gives an empty name.
std::string_view SeparatorName(char separator) {
  for (const Separator& known : kSeparators) {
    if (known.byte == separator) return known.name;
  }
  return {};
}

bool NeedsQuotes(std::string_view text, char separator) {
  for (const char byte : text) {
    if (byte == separator || byte == kQuote || byte == '\r' || byte == '\n') return true;
  }
  return false;
}

void AppendQuoted(std::string_view text, std::string& out) {
  out += kQuote;
  // Each pass copies the text up to and including the next quote, then doubles that quote: for a"b
  // it appends a" and another ", leaving b for after the loop, so the column reads "a""b".
  for (std::size_t quote = text.find(kQuote); quote != std::string_view::npos; quote = text.find(kQuote)) {
    out.append(text.substr(0, quote + 1));
    out += kQuote;
    text.remove_prefix(quote + 1);
  }
  out.append(text);
  out += kQuote;
}

std::string QuoteProblemReason(QuoteProblem problem, std::size_t column) {
  const std::string where = "column " + std::to_string(column);
  switch (problem) {
    case QuoteProblem::kUnclosed:
      return "the quote that opens " + where + " is not closed";
    case QuoteProblem::kTextAfterClosingQuote:
      return where + " goes on after its closing quote";
    // kNone has no reason and falls through to an empty string.
    case QuoteProblem::kNone:
      break;
  }
  return {};
}

}  // namespace quarnel::convert
