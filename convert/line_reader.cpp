#include "convert/line_reader.h"

#include <cstring>

#include "convert/dialect.h"
#include "convert/input.h"

namespace quarnel::convert {

namespace {

// The least room a read gets: a read costs a system call, so each one should
// bring many rows.
constexpr std::size_t kLeastRead = 64 * 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::size_t OffsetOf(const void* found, const char* data, std::size_t otherwise) {
  return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : otherwise;
}

}  // namespace

// Room for a whole line, the "\r" after it that may begin a "\r\n", and a read.
LineReader::LineReader(std::size_t longest_line, char separator)
    : longest_line_(longest_line),
      separator_(separator),
      capacity_(longest_line + 1 + kLeastRead),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void LineReader::Start(Input& input) {
  input_ = &input;
  begin_ = scanned_ = newline_ = end_ = 0;
  input_ended_ = false;
  StartLine();
}

void LineReader::StartLine() {
  quoting_ = Quoting::kOutside;
  column_start_ = line_start_ = true;
  comment_ = false;
}

bool LineReader::SkipByteOrderMark() {
  for (;;) {
    const std::string_view held(buffer_.get() + begin_, end_ - begin_);
    if (held.starts_with(kByteOrderMark)) {
      begin_ = scanned_ = begin_ + kByteOrderMark.size();
      return true;
    }
    if (!kByteOrderMark.starts_with(held) || !Fill()) return false;
  }
}

LineReader::Kind LineReader::Next() {
  for (;;) {
    const char* const data = buffer_.get();
    const std::size_t at = FindLineEnd();
    if (at == end_) {
      line_end_ = {};
      if (end_ - begin_ > longest_line_) {
        text_ = {data + begin_, end_ - begin_};
        begin_ = end_;
        return Kind::kLongLine;
      }
      if (Fill()) continue;
      if (begin_ == end_) return Kind::kEnd;
      text_ = {data + begin_, end_ - begin_};
      begin_ = end_;
      StartLine();
      return Kind::kLine;
    }
    text_ = {data + begin_, at - begin_};
    if (text_.size() > longest_line_) {
      // Long, though whole in the buffer: its last piece, empty, comes from
      // NextPiece() as for any long line, with the line end.
      begin_ = at;
      return Kind::kLongLine;
    }
    if (WaitsForNextByte(at)) {
      Fill();
      continue;
    }
    EndLineAt(at);
    return Kind::kLine;
  }
}

LineReader::Piece LineReader::NextPiece() {
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      line_end_ = {};
      StartLine();
      return {{}, true};
    }
    const char* const data = buffer_.get();
    const std::size_t at = FindLineEnd();
    const std::string_view bytes(data + begin_, at - begin_);
    if (at == end_) {
      begin_ = end_;
      return {bytes, false};
    }
    if (WaitsForNextByte(at)) {
      // The bytes before the "\r" go now; the "\r" waits for the next byte.
      begin_ = at;
      if (!bytes.empty()) return {bytes, false};
      Fill();
      continue;
    }
    EndLineAt(at);
    return {bytes, true};
  }
}

void LineReader::EndLineAt(std::size_t at) {
  line_end_ = LineEndAt(at);
  begin_ = scanned_ = at + line_end_.size();
  StartLine();
}

std::size_t LineReader::FindLineEnd() {
  const char* const data = buffer_.get();
  if (line_start_ && scanned_ < end_) {
    comment_ = data[scanned_] == '#';
    line_start_ = false;
  }
  while (scanned_ < end_) {
    switch (quoting_) {
      case Quoting::kOutside: {
        const std::size_t newline = NextNewline();
        const std::size_t line_end =
            OffsetOf(std::memchr(data + scanned_, '\r', newline - scanned_), data, newline);
        const std::size_t quote = comment_ ? line_end : FindOpeningQuote(line_end);
        if (quote == line_end) {
          if (line_end > scanned_) column_start_ = data[line_end - 1] == separator_;
          scanned_ = line_end;
          return line_end;
        }
        quoting_ = Quoting::kInside;
        scanned_ = quote + 1;
        break;
      }
      case Quoting::kInside: {
        const void* const quote = std::memchr(data + scanned_, kQuote, end_ - scanned_);
        if (quote == nullptr) {
          scanned_ = end_;
          return end_;
        }
        quoting_ = Quoting::kAfterQuoteInside;
        scanned_ = OffsetOf(quote, data, end_) + 1;
        break;
      }
      case Quoting::kAfterQuoteInside:
        // A second quote is a quote of the text; any other byte follows the
        // closing quote, outside.
        if (data[scanned_] == kQuote) {
          quoting_ = Quoting::kInside;
          ++scanned_;
        } else {
          quoting_ = Quoting::kOutside;
          column_start_ = false;
        }
        break;
    }
  }
  return end_;
}

std::size_t LineReader::FindOpeningQuote(std::size_t line_end) const {
  const char* const data = buffer_.get();
  for (std::size_t from = scanned_; from < line_end;) {
    const std::size_t quote = OffsetOf(std::memchr(data + from, kQuote, line_end - from), data, line_end);
    if (quote == line_end) break;
    if (quote == scanned_ ? column_start_ : data[quote - 1] == separator_) return quote;
    from = quote + 1;
  }
  return line_end;
}

std::size_t LineReader::NextNewline() {
  const char* const data = buffer_.get();
  if (newline_ < scanned_) newline_ = scanned_;
  if (newline_ < end_ && data[newline_] == '\n') return newline_;
  newline_ = OffsetOf(std::memchr(data + newline_, '\n', end_ - newline_), data, end_);
  return newline_;
}

bool LineReader::WaitsForNextByte(std::size_t at) const {
  return buffer_[at] == '\r' && at + 1 == end_ && !input_ended_;
}

std::string_view LineReader::LineEndAt(std::size_t at) const {
  const bool crlf = buffer_[at] == '\r' && at + 1 < end_ && buffer_[at + 1] == '\n';
  return {buffer_.get() + at, crlf ? std::size_t{2} : std::size_t{1}};
}

bool LineReader::Fill() {
  if (input_ended_) return false;
  // The bytes held move to the front when the room behind them runs short.
  // They are a part of one line, at most longest_line_ bytes and a "\r", so
  // the read gets at least kLeastRead bytes of room.
  if (capacity_ - end_ < kLeastRead || begin_ == end_) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    scanned_ -= begin_;
    newline_ = newline_ >= begin_ ? newline_ - begin_ : 0;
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
