/*
 * Splits one row into a name and texts, which are views into the row itself or into reused strings
 * that hold undoubled quotes. Split resets the state. When the row holds no quote, it cuts at
 * every separator. Otherwise it walks column by column and hands a column that opens with a quote
 * to QuotedColumn, whose QuoteProblem ends the split early. Every column then goes through Keep,
 * which sends column 0 to the name, stores texts while the array has room and counts them all.
 */
#include "convert/row_columns.h"

namespace quarnel::convert {

void RowColumns::Split(std::string_view row) {
  name_ = {};
  text_count_ = last_filled_ = 0;
  problem_ = QuoteProblem::kNone;
  problem_column_ = 0;
  // Most rows hold no quote: split at each separator.
  if (row.find(kQuote) == std::string_view::npos) return SplitUnquoted(row);

  std::size_t at = 0;
  for (std::size_t column = 0;; ++column) {
    std::size_t end;
    if (at < row.size() && row[at] == kQuote) {
      end = QuotedColumn(row, at, column);
      if (problem_ != QuoteProblem::kNone) return;
    } else {
      end = std::min(row.find(separator_, at), row.size());
      Keep(column, row.substr(at, end - at));
    }
    // A row ending in a separator comes back here with `at` equal to its size, so one more, empty
    // column follows.
    if (end == row.size()) return;
    at = end + 1;
  }
}

void RowColumns::SplitUnquoted(std::string_view row) {
  std::size_t separator = row.find(separator_);
  name_ = row.substr(0, separator);
  while (separator != std::string_view::npos) {
    const std::size_t next = row.find(separator_, separator + 1);
    // For the last column `next` is npos, and substr then takes the rest of the row.
    Keep(text_count_ + 1, row.substr(separator + 1, next - (separator + 1)));
    separator = next;
  }
}

std::size_t RowColumns::QuotedColumn(std::string_view row, std::size_t at, std::size_t column) {
  const std::size_t first = at + 1;
  bool doubled = false;
  std::size_t quote = row.find(kQuote, first);
  // A quote followed by another is a doubled quote inside the text, not the closing one, so both
  // are skipped.
  while (quote != std::string_view::npos && quote + 1 < row.size() && row[quote + 1] == kQuote) {
    doubled = true;
    quote = row.find(kQuote, quote + 2);
  }
  if (quote == std::string_view::npos) {
    problem_ = QuoteProblem::kUnclosed;
    problem_column_ = column + 1;
    return row.size();
  }
  const std::size_t end = quote + 1;
  if (end < row.size() && row[end] != separator_) {
    problem_ = QuoteProblem::kTextAfterClosingQuote;
    problem_column_ = column + 1;
    return row.size();
  }
  const std::string_view quoted = row.substr(first, quote - first);
  if (!doubled || column >= undoubled_.size()) {
    // Past the texts kept, only whether a column is empty counts.
    Keep(column, quoted);
    return end;
  }
  std::string& text = undoubled_[column];
  text.clear();
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    text += quoted[i];
    // The second quote of each pair is dropped, so say ""1"" becomes say "1".
    if (quoted[i] == kQuote) ++i;
  }
  Keep(column, text);
  return end;
}

void RowColumns::Keep(std::size_t column, std::string_view text) {
  if (column == 0) {
    name_ = text;
    return;
  }
  if (text_count_ < texts_.size()) texts_[text_count_] = text;
  ++text_count_;
  if (!text.empty()) last_filled_ = text_count_;
}

}  // namespace quarnel::convert
