// quarnel-convert's row reader on arbitrary bytes: random rows, long lines,
// odd bytes, quotes and line ends of every kind anywhere, each separator,
// byte-order marks, header lines and reads of any size. Whatever comes in,
// every line (line ends in quotes included) comes back, unchanged, with its
// own line end, and every row gets one status.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "convert/table.h"
#include "tests/convert/capture.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quarnel;
using namespace quarnel::convert;

namespace {

constexpr std::array<std::string_view, 5> kStatuses = {"ok", "error", "refused", "cut", "invalid"};
// Tabs for the settings the seeds of tab-separated tables have.
constexpr std::array<char, 4> kSeparatorChoices = {'\t', '\t', ',', ';'};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kQuote = '"';

struct Line {
  std::string_view text;
  std::string_view end;  // "\n", "\r\n", "\r", or nothing for a last line without one
  bool unclosed;         // the input ended inside a quoted column
};

// Splits `text` at each "\n", "\r\n" and lone "\r" outside quotes, byte by
// byte: a column that begins with a quote goes on to its closing quote; a
// line that begins with "#" holds no quoted column.
std::vector<Line> Lines(std::string_view text, char separator) {
  std::vector<Line> lines;
  std::size_t start = 0;
  bool inside = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char byte = text[i];
    if (inside) {
      if (byte != kQuote) continue;
      if (i + 1 < text.size() && text[i + 1] == kQuote) {
        ++i;
      } else {
        inside = false;
      }
    } else if (byte == kQuote && text[start] != '#' && (i == start || text[i - 1] == separator)) {
      inside = true;
    } else if (byte == '\r' || byte == '\n') {
      const std::size_t end_size = text.substr(i).starts_with("\r\n") ? 2 : 1;
      lines.push_back({text.substr(start, i - start), text.substr(i, end_size), false});
      i += end_size - 1;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back({text.substr(start), {}, inside});
  return lines;
}

// The columns of `text`, quotes taken off, up to one that a quote leaves
// unclear; `clear` when there is none.
struct Split {
  std::vector<std::string> columns;
  bool clear;
};
Split Columns(std::string_view text, char separator) {
  std::string column;
  Split split{{}, false};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      split.columns.push_back(std::move(column));
      column.clear();
    } else if (text[i] == kQuote && (i == 0 || text[i - 1] == separator)) {
      for (++i;; ++i) {
        if (i == text.size()) return split;
        if (text[i] == kQuote && (i + 1 == text.size() || text[i + 1] != kQuote)) break;
        if (text[i] == kQuote) ++i;
        column += text[i];
      }
      if (i + 1 < text.size() && text[i + 1] != separator) return split;
    } else {
      column += text[i];
    }
  }
  split.columns.push_back(std::move(column));
  split.clear = true;
  return split;
}

constexpr std::size_t kLongestLines = 32;

// One output and one table for each decimal mark, separator, longest line
// and header option, made once: a run then costs only the reading and the
// computations. Each table writes a line first, so that a byte-order mark
// at the head of an input is always read past and never written (the table
// tests cover the first).
std::string Convert(std::string_view input, char mark, std::size_t piece, const TableOptions& options,
                    bool& all_ok) {
  static testing::CapturedOutput output;
  static std::map<std::tuple<char, char, bool, std::size_t>, std::unique_ptr<Table>> tables;
  std::unique_ptr<Table>& table =
      tables[{mark, options.separator, options.header == Header::kFirstLine, options.longest_line}];
  if (!table) {
    table = std::make_unique<Table>(output.output(), mark, options);
    testing::TextInput first_line("#\n");
    table->Convert(first_line);
    output.Take();
  }
  testing::TextInput text_input(input, piece);
  all_ok = table->Convert(text_input);
  return output.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [mark, input] = fuzz::StartInput({reinterpret_cast<const char*>(data), size});
  if (input.size() < 2) return 0;
  // Short longest lines reach the long-line path on short inputs.
  const auto settings = static_cast<unsigned char>(input[0]);
  const TableOptions options{
      .separator = kSeparatorChoices[(settings >> 5) & 3],
      .header = (settings & 0x80) != 0 ? Header::kFirstLine : Header::kNone,
      .longest_line = 1 + settings % kLongestLines,
  };
  const char separator = options.separator;
  const std::size_t piece = 1 + static_cast<unsigned char>(input[1]) % 16;
  input.remove_prefix(2);

  bool all_ok = false;
  const std::string output = Convert(input, mark, piece, options, all_ok);
  bool whole_all_ok = false;
  if (Convert(input, mark, input.size() + 1, options, whole_all_ok) != output || whole_all_ok != all_ok)
    fuzz::Fail("the output depends on where the reads end", input);

  std::string_view rows = input;
  if (rows.starts_with(kByteOrderMark)) rows.remove_prefix(kByteOrderMark.size());
  const std::vector<Line> in_lines = Lines(rows, separator);
  const std::vector<Line> out_lines = Lines(output, separator);
  if (out_lines.size() != in_lines.size()) fuzz::Fail("not one line out for each line in", input);
  bool every_row_ok = true;
  for (std::size_t i = 0; i < in_lines.size(); ++i) {
    const Line& line = in_lines[i];
    const Line& written = out_lines[i];
    if (!written.text.starts_with(line.text)) fuzz::Fail("a line not written back unchanged", input);
    // A last line whose quote is not closed takes what is added into its quotes.
    if (line.unclosed) {
      every_row_ok = every_row_ok && (i == 0 && options.header == Header::kFirstLine);
      continue;
    }
    if (written.end != (line.end.empty() ? "\n" : line.end)) fuzz::Fail("a line end not kept", input);
    const std::string_view added = written.text.substr(line.text.size());
    const std::string expected_header = std::string(1, separator) + "status" + separator + "result";
    if (i == 0 && options.header == Header::kFirstLine) {
      if (added != expected_header) fuzz::Fail("a header without the added columns' names", input);
      continue;
    }
    // A first column in quotes that begins with "#" is a comment too, in
    // a line read whole.
    const Split columns = Columns(line.text, separator);
    const bool passes = line.text.starts_with('#') ||
                        line.text.find_first_not_of(std::string{' ', '\t', separator}) == std::string::npos ||
                        (line.text.size() <= options.longest_line && !columns.columns.empty() &&
                         columns.columns.front().starts_with('#'));
    if (passes) {
      if (!added.empty()) fuzz::Fail("a comment or blank line changed", input);
      continue;
    }
    // A separator, the status, a separator and the result.
    const Split added_columns = Columns(added, separator);
    if (!added_columns.clear || added_columns.columns.size() != 3 || !added_columns.columns.front().empty())
      fuzz::Fail("a row without exactly two more columns", input);
    const std::string& status = added_columns.columns[1];
    if (std::find(kStatuses.begin(), kStatuses.end(), status) == kStatuses.end())
      fuzz::Fail("an unknown status", input);
    every_row_ok = every_row_ok && status == "ok";
  }
  if (every_row_ok != all_ok) fuzz::Fail("the table's outcome disagrees with its rows", input);
  fuzz::ExpectCleanStatus(input);
  return 0;
}
