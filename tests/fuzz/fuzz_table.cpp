// quarnel-convert's row reader on arbitrary bytes: random rows, long lines,
// odd bytes, line ends of every kind anywhere, byte-order marks, header
// lines and reads of any size. Whatever comes in, every line comes back,
// unchanged, with its own line end, and every row gets one status.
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

constexpr std::array<std::string_view, 5> kStatuses = {"ok", "error", "refused", "cut", "invalid"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeaderColumns = "\tstatus\tresult";

struct Line {
  std::string_view text;
  std::string_view end;  // "\n", "\r\n", "\r", or nothing for a last line without one
};

// Splits `text` at each "\n", "\r\n" and lone "\r".
std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) {
      lines.push_back({text, {}});
      break;
    }
    const std::size_t end_size = text.substr(at).starts_with("\r\n") ? 2 : 1;
    lines.push_back({text.substr(0, at), text.substr(at, end_size)});
    text.remove_prefix(at + end_size);
  }
  return lines;
}

constexpr std::size_t kLongestLines = 64;

// One output and one table for each longest line and header option, made
// once: a run then costs only the reading and the computations. Each table
// writes a line first, so that a byte-order mark at the head of an input is
// always read past and never written (the table tests cover the first).
std::string Convert(std::string_view input, std::size_t piece, std::size_t longest_line, Header header,
                    bool& all_ok) {
  static testing::CapturedOutput output;
  static std::array<std::array<std::unique_ptr<Table>, kLongestLines + 1>, 2> tables;
  std::unique_ptr<Table>& table = tables[header == Header::kFirstLine][longest_line];
  if (!table) {
    table = std::make_unique<Table>(output.output(), header, longest_line);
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
  std::string_view input = fuzz::StartInput({reinterpret_cast<const char*>(data), size});
  if (input.size() < 2) return 0;
  // Short longest lines reach the long-line path on short inputs.
  const auto settings = static_cast<unsigned char>(input[0]);
  const std::size_t longest_line = 1 + settings % kLongestLines;
  const Header header = (settings & 0x80) != 0 ? Header::kFirstLine : Header::kNone;
  const std::size_t piece = 1 + static_cast<unsigned char>(input[1]) % 16;
  input.remove_prefix(2);

  bool all_ok = false;
  const std::string output = Convert(input, piece, longest_line, header, all_ok);
  bool whole_all_ok = false;
  if (Convert(input, input.size() + 1, longest_line, header, whole_all_ok) != output ||
      whole_all_ok != all_ok)
    fuzz::Fail("the output depends on where the reads end", input);

  std::string_view rows = input;
  if (rows.starts_with(kByteOrderMark)) rows.remove_prefix(kByteOrderMark.size());
  const std::vector<Line> in_lines = Lines(rows);
  const std::vector<Line> out_lines = Lines(output);
  if (out_lines.size() != in_lines.size() || (!output.empty() && out_lines.back().end.empty()))
    fuzz::Fail("not one whole line out for each line in", input);
  bool every_row_ok = true;
  for (std::size_t i = 0; i < in_lines.size(); ++i) {
    const Line& line = in_lines[i];
    const Line& written = out_lines[i];
    if (written.end != (line.end.empty() ? "\n" : line.end)) fuzz::Fail("a line end not kept", input);
    if (!written.text.starts_with(line.text)) fuzz::Fail("a line not written back unchanged", input);
    const std::string_view added = written.text.substr(line.text.size());
    if (i == 0 && header == Header::kFirstLine) {
      if (added != kHeaderColumns) fuzz::Fail("a header without the added columns' names", input);
      continue;
    }
    const bool passes =
        line.text.starts_with('#') || line.text.find_first_not_of(" \t") == std::string_view::npos;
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
