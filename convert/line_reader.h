// Lines of an input, in a buffer of fixed size: a line of any length is read
// in flat memory, a long one in pieces.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace quarnel::convert {

class Input;

class LineReader {
 public:
  // Holds lines of up to `longest_line` bytes whole. The buffer is taken
  // once, here, and serves every input.
  explicit LineReader(std::size_t longest_line);

  // Starts on `input`, which must outlive the reading of it.
  void Start(Input& input);

  enum class Kind {
    kEnd,       // the input has ended
    kLine,      // Text() is a whole line
    kLongLine,  // Text() is a line's first bytes, more than longest_line
  };

  // Reads the next line. Text() holds its bytes without the "\n" that ends
  // it; the last line of an input may have none (Ended() is false then).
  // A long line's other bytes follow from NextPiece(), until its last piece.
  Kind Next();
  std::string_view Text() const { return text_; }
  bool Ended() const { return ended_; }

  // The next bytes of a long line; `last` for the piece that ends it, after
  // which Ended() tells whether a "\n" did.
  struct Piece {
    std::string_view bytes;
    bool last;
  };
  Piece NextPiece();

 private:
  // Reads more of the input behind the bytes held; false at its end.
  bool Fill();

  std::size_t longest_line_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  Input* input_ = nullptr;
  // The bytes held are [begin_, end_); [begin_, scanned_) holds no "\n".
  std::size_t begin_ = 0;
  std::size_t scanned_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
  std::string_view text_;
  bool ended_ = false;
};

}  // namespace quarnel::convert
