// A table of computations: rows in, the same rows with a status and a
// result out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/line_reader.h"
#include "convert/row_columns.h"
#include "core/window_text.h"

namespace quarnel::convert {

class Input;
class Output;

// The longest line a row is read from whole: 1 MiB of text, its line end
// not counted, far beyond any number a field holds. A longer line gets the
// status "invalid", in flat memory.
inline constexpr std::size_t kLongestLine = 1024 * 1024;

// Whether the first line of each input names the columns.
enum class Header { kNone, kFirstLine };

struct TableOptions {
  char separator = '\t';  // one of kSeparators
  Header header = Header::kNone;
  // Whether each row also says what its computation did: computed, kept,
  // reason and note, before the status and the result.
  bool details = false;
  std::size_t longest_line = kLongestLine;
};

// Reads rows, one a line, of columns separated by the separator, quoted as
// dialect.h says: the first a unit field's name or "interpolate", then that
// computation's texts, each taken exactly as it stands between the
// separators, or between its quotes. Empty columns after the texts are the
// padding a spreadsheet writes up to its widest row. Writes each line back
// unchanged, with its own line end ("\n" where it had none), and adds two
// columns, a status and a result, quoted where the dialect needs it:
//   bar\t1          -> bar\t1\tok\t14.5038
//   bar\t1\t\t\t\t  -> bar\t1\t\t\t\t\tok\t14.5038
//   "cel";"1,5"     -> "cel";"1,5";ok;34,7        (';', mark ',')
//   "cel","1,5"     -> "cel","1,5",ok,"34,7"      (',', mark ',')
//   bar\tabc        -> bar\tabc\terror\t'abc' is not a valid floating point value.
//   bar\t1000000    -> bar\t1000000\trefused\t
//   bar\t123456.789 -> bar\t123456.789\tcut\t1790591.28546 (as for 123456.7)
//   celsius\t1      -> celsius\t1\tinvalid\tunknown field: ...
// "invalid" says why: an unknown first column (and the separator the row
// seems to use, where it is another), a wrong number of texts, a quote that
// leaves the columns unclear, a line longer than the longest line. With
// details, four columns come before the status:
//   computed  how the text computed ended: ok, error or refused (for a cut
//             text, the text kept), or invalid;
//   kept      the text kept of a cut text, else empty;
//   reason    the error box's text, why nothing was converted, or why the
//             row is invalid; empty for ok;
//   note      "extrapolated" for an interpolation that ended ok with the
//             design temperature outside the two points, else empty.
// Blank lines (nothing, or spaces, tabs and separators only) and lines
// beginning with "#", or whose first column does in quotes, are written
// back unchanged. With Header::kFirstLine, each input's first line is
// written back with the names of the columns added. A UTF-8 byte-order mark
// that begins an input is read past, and written once at the head of the
// output when nothing has been written before it.
class Table {
 public:
  // Numbers are read and written with the decimal mark `decimal_mark`, which
  // must be UsableAsDecimalMark.
  Table(Output& output, char decimal_mark, const TableOptions& options = {});

  // Converts every row of `input`; true when every row was "ok".
  bool Convert(Input& input);

 private:
  // A line read whole; true when it is not a row that failed.
  bool ConvertLine(std::string_view line);
  // A row that is invalid: `reason` says why.
  void WriteInvalid(std::string_view row, std::string_view reason);
  // Why a row whose first column is no computation cannot be read.
  std::string UnreadableReason(std::string_view row, std::string_view problem) const;
  // A line longer than the longest line, which the reader has begun: echoed
  // piece by piece; true when it is a comment or blank.
  bool PassLongLine();
  // The header line: written back, with the added columns' names.
  void PassHeader(LineReader::Kind kind);
  // Writes the rest of a long line as it is read; whether all of it, with
  // `bytes` before it, was blank.
  bool EchoRestOfLongLine(std::string_view bytes);
  bool IsBlank(std::string_view bytes) const;
  struct Added {
    std::string_view computed = {};
    std::string_view kept = {};
    std::string_view reason = {};
    std::string_view note = {};
    std::string_view status = {};
    std::string_view result = {};
  };
  void WriteRow(std::string_view row, const Added& added);
  void WriteAdded(const Added& added);
  // A separator, then `text` as a column.
  void WriteColumn(std::string_view text);
  void EndLine();

  Output& output_;
  char mark_;
  char separator_;
  Header header_;
  bool details_;
  LineReader reader_;
  RowColumns columns_;
  WindowText window_text_;
  std::string long_line_reason_;
  std::string reason_;
  std::string quoted_;
  std::string blank_bytes_;
  bool output_begun_ = false;
};

}  // namespace quarnel::convert
