// A table of computations: rows in, the same rows with a status and a
// result out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/line_reader.h"
#include "convert/window_text.h"

namespace quarnel::convert {

class Input;
class Output;

// The longest line a row is read from whole: 1 MiB, far beyond any number a
// field holds. A longer line gets the status "invalid", in flat memory.
inline constexpr std::size_t kLongestLine = 1024 * 1024;

// Reads rows, one a line, of tab-separated columns: the first a unit
// field's name or "interpolate", then that computation's texts, each taken
// exactly as it stands between the tabs. Writes each line back unchanged,
// but for its line end ("\n", or "\r\n" as it came), and adds two columns:
//   bar\t1          -> bar\t1\tok\t14.5038
//   bar\tabc        -> bar\tabc\terror\t'abc' is not a valid floating point value.
//   bar\t1000000    -> bar\t1000000\trefused\t
//   celsius\t1      -> celsius\t1\tinvalid\tunknown field: ...
// "invalid" says why: an unknown first column, a wrong number of texts, a
// line longer than the longest line. Blank lines (nothing, or spaces and
// tabs only) and lines beginning with "#" are written back unchanged.
class Table {
 public:
  explicit Table(Output& output, std::size_t longest_line = kLongestLine);

  // Converts every row of `input`; true when every row was "ok".
  bool Convert(Input& input);

 private:
  // One line without its line end; true when it is not a row that failed.
  bool ConvertLine(std::string_view line, std::string_view line_end);
  // A line longer than the longest line, which the reader has begun: echoed
  // piece by piece; true when it is a comment or blank.
  bool PassLongLine();
  void WriteRow(std::string_view row, std::string_view status, std::string_view result,
                std::string_view line_end);

  Output& output_;
  LineReader reader_;
  WindowText window_text_;
  std::string long_line_reason_;
};

}  // namespace quarnel::convert
