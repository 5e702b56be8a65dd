// quarnel-convert's row reader on arbitrary bytes: random rows, long lines,
// odd bytes, line ends anywhere and reads of any size. Whatever comes in,
// every line comes back, unchanged, and every row gets one status.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/table.h"
#include "tests/convert/capture.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quarnel;
using namespace quarnel::convert;

namespace {

constexpr std::array<std::string_view, 4> kStatuses = {"ok", "error", "refused", "invalid"};

// Splits `text` at "\n"; the last line may have none.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

constexpr std::size_t kLongestLines = 64;

// One output and one table for each longest line, made once: a run then
// costs only the reading and the computations.
std::string Convert(std::string_view input, std::size_t piece, std::size_t longest_line, bool& all_ok) {
  static testing::CapturedOutput output;
  static std::array<std::unique_ptr<Table>, kLongestLines + 1> tables;
  std::unique_ptr<Table>& table = tables[longest_line];
  if (!table) table = std::make_unique<Table>(output.output(), longest_line);
  testing::TextInput text_input(input, piece);
  all_ok = table->Convert(text_input);
  return output.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::StartInput({reinterpret_cast<const char*>(data), size});
  if (input.size() < 2) return 0;
  // Short longest lines reach the long-line path on short inputs.
  const std::size_t longest_line = 1 + static_cast<unsigned char>(input[0]) % kLongestLines;
  const std::size_t piece = 1 + static_cast<unsigned char>(input[1]) % 16;
  input.remove_prefix(2);

  bool all_ok = false;
  const std::string output = Convert(input, piece, longest_line, all_ok);
  bool whole_all_ok = false;
  if (Convert(input, input.size() + 1, longest_line, whole_all_ok) != output || whole_all_ok != all_ok)
    fuzz::Fail("the output depends on where the reads end", input);

  const std::vector<std::string_view> in_lines = Lines(input);
  const std::vector<std::string_view> out_lines = Lines(output);
  if (out_lines.size() != in_lines.size() || (!output.empty() && output.back() != '\n'))
    fuzz::Fail("not one whole line out for each line in", input);
  bool every_row_ok = true;
  for (std::size_t i = 0; i < in_lines.size(); ++i) {
    std::string_view line = in_lines[i];
    std::string_view written = out_lines[i];
    // A "\r" before the "\n" is the line end's, and stays at the end.
    const bool crlf = line.ends_with('\r') && (i + 1 < in_lines.size() || input.ends_with('\n'));
    if (crlf) {
      line.remove_suffix(1);
      if (!written.ends_with('\r')) fuzz::Fail("a \\r\\n line end lost", input);
      written.remove_suffix(1);
    }
    if (!written.starts_with(line)) fuzz::Fail("a line not written back unchanged", input);
    std::string_view added = written.substr(line.size());
    const bool passes = line.starts_with('#') || line.find_first_not_of(" \t") == std::string_view::npos;
    if (passes) {
      if (!added.empty()) fuzz::Fail("a comment or blank line changed", input);
      continue;
    }
    // "\t" status "\t" result, the result holding no tab.
    const std::size_t second_tab = added.find('\t', 1);
    if (!added.starts_with('\t') || second_tab == std::string_view::npos ||
        added.find('\t', second_tab + 1) != std::string_view::npos)
      fuzz::Fail("a row without exactly two more columns", input);
    const std::string_view status = added.substr(1, second_tab - 1);
    if (std::find(kStatuses.begin(), kStatuses.end(), status) == kStatuses.end())
      fuzz::Fail("an unknown status", input);
    every_row_ok = every_row_ok && status == "ok";
  }
  if (every_row_ok != all_ok) fuzz::Fail("the table's outcome disagrees with its rows", input);
  fuzz::ExpectCleanStatus(input);
  return 0;
}
