// Lines of an input, in a buffer of fixed size: a line of any length is read
// in flat memory, a long one in pieces. A line is a table's row: line ends
// inside a quoted column are a part of it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace quarnel::convert {

class Input;

// A line ends at "\n", at "\r\n" or at a lone "\r", whichever comes first,
// as spreadsheets and editors of every system write them, outside quotes: a
// column that begins with a quote (after the separator, or at the line's
// start) holds every byte up to its closing quote, line ends too (see
// dialect.h). A line that begins with "#" is a comment, whose quotes are
// text.
class LineReader {
 public:
  // Holds lines of up to `longest_line` bytes whole, their line ends not
  // counted, of columns separated by `separator`. The buffer is taken once,
  // here, and serves every input.
  LineReader(std::size_t longest_line, char separator);

  // Starts on `input`, which must outlive the reading of it.
  void Start(Input& input);

  // Reads past a UTF-8 byte-order mark at the start of the input; whether
  // there was one. Called before the first Next(); it waits for no more
  // bytes than tell whether they begin a mark.
  bool SkipByteOrderMark();

  enum class Kind {
    kEnd,       // the input has ended
    kLine,      // Text() is a whole line
    kLongLine,  // Text() is a line's first bytes, more than longest_line
  };

  // Reads the next line. Text() holds its bytes, LineEnd() the line end that
  // followed them: "\n", "\r\n", "\r", or nothing for a last line without
  // one. A long line's other bytes follow from NextPiece(), until its last
  // piece, after which LineEnd() holds its line end.
  Kind Next();
  std::string_view Text() const { return text_; }
  std::string_view LineEnd() const { return line_end_; }

  // The next bytes of a long line; `last` for the piece that ends it.
  struct Piece {
    std::string_view bytes;
    bool last;
  };
  Piece NextPiece();

 private:
  // The first "\r" or "\n" at or after scanned_ that is outside quotes, or
  // end_ when none is held. Moves scanned_ and the quoting on to where the
  // search stopped: the line end, or end_.
  std::size_t FindLineEnd();
  // The first quote in [scanned_, line_end) that begins a quoted column, or
  // line_end.
  std::size_t FindOpeningQuote(std::size_t line_end) const;
  // Takes the bytes up to the line end at `at` as a line: the next line
  // begins after the line end, outside quotes.
  void EndLineAt(std::size_t at);
  void StartLine();
  // The first "\n" at or after scanned_, or end_; remembered, so that a
  // text of lone "\r" line ends is not searched to its end for every line.
  std::size_t NextNewline();
  // Whether the "\r" or "\n" at `at` ends the line only once the next byte
  // is known: a "\r" that is the last byte held, while more may come.
  bool WaitsForNextByte(std::size_t at) const;
  std::string_view LineEndAt(std::size_t at) const;
  // Reads more of the input behind the bytes held; false at its end.
  bool Fill();

  std::size_t longest_line_;
  char separator_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  Input* input_ = nullptr;
  // The bytes held are [begin_, end_); [begin_, scanned_) holds no line end,
  // [scanned_, newline_) no "\n".
  std::size_t begin_ = 0;
  std::size_t scanned_ = 0;
  std::size_t newline_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
  // Where scanned_ stands in the line's quotes: outside, inside, or just
  // after a quote inside, which the next byte doubles or closes.
  enum class Quoting { kOutside, kInside, kAfterQuoteInside };
  Quoting quoting_ = Quoting::kOutside;
  // Outside quotes: whether scanned_ is where a column begins.
  bool column_start_ = true;
  // Whether scanned_ is at the line's first byte, which tells a comment.
  bool line_start_ = true;
  bool comment_ = false;
  std::string_view text_;
  std::string_view line_end_;
};

}  // namespace quarnel::convert
