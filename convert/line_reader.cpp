#include "convert/line_reader.h"

#include <cstring>

#include "convert/input.h"

namespace quarnel::convert {

namespace {

// The least room a read gets: a read costs a system call, so each one should
// bring many rows.
constexpr std::size_t kLeastRead = 64 * 1024;

}  // namespace

LineReader::LineReader(std::size_t longest_line)
    : longest_line_(longest_line),
      capacity_(longest_line + 1 + kLeastRead),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void LineReader::Start(Input& input) {
  input_ = &input;
  begin_ = scanned_ = end_ = 0;
  input_ended_ = false;
}

LineReader::Kind LineReader::Next() {
  for (;;) {
    const char* const data = buffer_.get();
    if (const void* newline = std::memchr(data + scanned_, '\n', end_ - scanned_)) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
      text_ = {data + begin_, at - begin_};
      if (text_.size() > longest_line_) {
        // Long, though whole in the buffer: its last piece, with the "\n"
        // that ends it, comes from NextPiece() as for any long line.
        begin_ = scanned_ = at;
        return Kind::kLongLine;
      }
      ended_ = true;
      begin_ = scanned_ = at + 1;
      return Kind::kLine;
    }
    scanned_ = end_;
    if (end_ - begin_ > longest_line_) {
      text_ = {data + begin_, end_ - begin_};
      begin_ = scanned_ = end_;
      return Kind::kLongLine;
    }
    if (!Fill()) {
      if (begin_ == end_) return Kind::kEnd;
      text_ = {data + begin_, end_ - begin_};
      ended_ = false;
      begin_ = scanned_ = end_;
      return Kind::kLine;
    }
  }
}

LineReader::Piece LineReader::NextPiece() {
  if (begin_ == end_ && !Fill()) {
    ended_ = false;
    return {{}, true};
  }
  const char* const data = buffer_.get();
  const std::string_view held(data + begin_, end_ - begin_);
  const std::size_t newline = held.find('\n');
  if (newline == std::string_view::npos) {
    begin_ = scanned_ = end_;
    return {held, false};
  }
  ended_ = true;
  begin_ = scanned_ = begin_ + newline + 1;
  return {held.substr(0, newline), true};
}

bool LineReader::Fill() {
  if (input_ended_) return false;
  // The bytes held move to the front when the room behind them runs short.
  // They are a part of one line, at most longest_line_ bytes, so the read
  // gets at least kLeastRead bytes of room.
  if (capacity_ - end_ < kLeastRead || begin_ == end_) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    scanned_ -= begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t got = input_->Read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    input_ended_ = true;
    return false;
  }
  end_ += got;
  return true;
}

}  // namespace quarnel::convert
