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

// The longest line a row is read from whole: 1 MiB of text, its line end
// not counted, far beyond any number a field holds. A longer line gets the
// status "invalid", in flat memory.
inline constexpr std::size_t kLongestLine = 1024 * 1024;

// Whether the first line of each input names the columns.
enum class Header { kNone, kFirstLine };

// Reads rows, one a line, of tab-separated columns: the first a unit
// field's name or "interpolate", then that computation's texts, each taken
// exactly as it stands between the tabs. Writes each line back unchanged,
// with its own line end ("\n" where it had none), and adds two columns, a
// status and a result:
//   bar\t1          -> bar\t1\tok\t14.5038
//   bar\tabc        -> bar\tabc\terror\t'abc' is not a valid floating point value.
//   bar\t1000000    -> bar\t1000000\trefused\t
//   bar\t123456.789 -> bar\t123456.789\tcut\t1790591.28546 (as for 123456.7)
//   celsius\t1      -> celsius\t1\tinvalid\tunknown field: ...
// "invalid" says why: an unknown first column, a wrong number of texts, a
// line longer than the longest line. Blank lines (nothing, or spaces and
// tabs only) and lines beginning with "#" are written back unchanged. With
// Header::kFirstLine, each input's first line is written back with the
// names of the two columns, "status" and "result". A UTF-8 byte-order mark
// that begins an input is read past, and written once at the head of the
// output when nothing has been written before it.
class Table {
 public:
  explicit Table(Output& output, Header header = Header::kNone, std::size_t longest_line = kLongestLine);

  // Converts every row of `input`; true when every row was "ok".
  bool Convert(Input& input);

 private:
  // A line read whole; true when it is not a row that failed.
  bool ConvertLine(std::string_view line);
  // A line longer than the longest line, which the reader has begun: echoed
  // piece by piece; true when it is a comment or blank.
  bool PassLongLine();
  // The header line: written back, with the two columns' names.
  void PassHeader(LineReader::Kind kind);
  // Writes the rest of a long line as it is read; whether all of it, with
  // `bytes` before it, was blank.
  bool EchoRestOfLongLine(std::string_view bytes);
  void WriteRow(std::string_view row, std::string_view status, std::string_view result);
  void EndLine();

  Output& output_;
  Header header_;
  LineReader reader_;
  WindowText window_text_;
  std::string long_line_reason_;
  bool output_begun_ = false;
};

}  // namespace quarnel::convert
