// How a table's text holds its columns: a separator between them, and
// quotes as RFC 4180 has them, the way spreadsheets export text.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::convert {

// A column that begins with a quote ends at the next quote not doubled; in
// between, "" stands for one quote, and separators and line ends are text.
// A quote anywhere else is text.
inline constexpr char kQuote = '"';

// The separators a table may use, by the names --separator takes.
struct Separator {
  char byte;
  std::string_view name;
};
inline constexpr std::array<Separator, 3> kSeparators = {{{'\t', "tab"}, {',', "comma"}, {';', "semicolon"}}};
inline constexpr char kTab = '\t';

// The separator named `name`; none for a name that is not one.
std::optional<char> FindSeparator(std::string_view name);
std::string_view SeparatorName(char separator);

// Whether `text` must be quoted to be one column: it holds the separator, a
// quote or a line end. Other texts are written as they are, so that a
// spreadsheet reads each back as the same text.
bool NeedsQuotes(std::string_view text, char separator);
// Appends `text` to `out` in quotes, each quote in it doubled:
//   'a"b' -> "'a""b'"
void AppendQuoted(std::string_view text, std::string& out);

// Why a row's columns could not be told apart, for the result of an
// invalid row; `column` counts from 1.
enum class QuoteProblem { kNone, kUnclosed, kTextAfterClosingQuote };
std::string QuoteProblemReason(QuoteProblem problem, std::size_t column);

}  // namespace quarnel::convert
