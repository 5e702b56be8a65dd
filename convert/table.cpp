#include "convert/table.h"

#include <array>
#include <string>

#include "convert/output.h"

namespace quarnel::convert {

namespace {

constexpr char kColumnSeparator = '\t';
constexpr std::string_view kInvalid = "invalid";
constexpr std::string_view kAddedColumnNames = "\tstatus\tresult";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kMissingLineEnd = "\n";
constexpr std::size_t kMostTexts = kInterpolationTexts;

bool IsBlank(std::string_view bytes) { return bytes.find_first_not_of(" \t") == std::string_view::npos; }

bool IsComment(std::string_view line) { return line.starts_with('#'); }

const std::string& UnknownFieldReason() {
  static const std::string reason = [] {
    std::string text = "unknown field: the first column must be ";
    for (const UnitField& field : kUnitFields) {
      text += field.short_name;
      text += ", ";
    }
    return text + "a window field's name or " + std::string(kInterpolate);
  }();
  return reason;
}

std::string WrongColumnsReason(std::string_view name, std::size_t taken, std::size_t given) {
  return "wrong number of columns: " + std::string(name) + " takes " + std::to_string(taken) +
         (taken == 1 ? " text" : " texts") + ", the row has " + std::to_string(given);
}

}  // namespace

Table::Table(Output& output, Header header, std::size_t longest_line)
    : output_(output),
      header_(header),
      reader_(longest_line),
      long_line_reason_("line longer than " + std::to_string(longest_line) + " bytes") {}

bool Table::Convert(Input& input) {
  reader_.Start(input);
  if (reader_.SkipByteOrderMark() && !output_begun_) {
    output_.Raw(kByteOrderMark);
    output_begun_ = true;
  }
  bool header = header_ == Header::kFirstLine;
  bool all_ok = true;
  for (;;) {
    const LineReader::Kind kind = reader_.Next();
    if (kind == LineReader::Kind::kEnd) return all_ok;
    output_begun_ = true;
    if (header) {
      PassHeader(kind);
      header = false;
    } else if (kind == LineReader::Kind::kLine) {
      all_ok = ConvertLine(reader_.Text()) && all_ok;
    } else {
      all_ok = PassLongLine() && all_ok;
    }
  }
}

bool Table::ConvertLine(std::string_view line) {
  if (IsBlank(line) || IsComment(line)) {
    output_.Data(line);
    EndLine();
    return true;
  }

  // The first column, then the texts; past the most any computation takes,
  // the texts are only counted.
  std::size_t tab = line.find(kColumnSeparator);
  const std::string_view name = line.substr(0, tab);
  std::array<std::string_view, kMostTexts> texts;
  std::size_t text_count = 0;
  while (tab != std::string_view::npos) {
    const std::size_t next = line.find(kColumnSeparator, tab + 1);
    if (text_count < kMostTexts) texts[text_count] = line.substr(tab + 1, next - (tab + 1));
    ++text_count;
    tab = next;
  }

  const std::optional<Computation> computation = FindComputation(name);
  if (!computation) {
    WriteRow(line, kInvalid, UnknownFieldReason());
    return false;
  }
  if (text_count != computation->texts) {
    WriteRow(line, kInvalid, WrongColumnsReason(name, computation->texts, text_count));
    return false;
  }
  const Outcome outcome = window_text_.Compute(*computation, std::span(texts.data(), text_count));
  WriteRow(line, StatusWord(outcome, window_text_.Cut()), window_text_.Text());
  return outcome == Outcome::kOk && !window_text_.Cut();
}

bool Table::PassLongLine() {
  const bool comment = IsComment(reader_.Text());
  const bool blank = EchoRestOfLongLine(reader_.Text());
  if (!comment && !blank) {
    output_.Raw("\t");
    output_.Raw(kInvalid);
    output_.Raw("\t");
    output_.Raw(long_line_reason_);
  }
  EndLine();
  return comment || blank;
}

void Table::PassHeader(LineReader::Kind kind) {
  if (kind == LineReader::Kind::kLine) {
    output_.Data(reader_.Text());
  } else {
    EchoRestOfLongLine(reader_.Text());
  }
  output_.Raw(kAddedColumnNames);
  EndLine();
}

bool Table::EchoRestOfLongLine(std::string_view bytes) {
  bool blank = true;
  for (LineReader::Piece piece{bytes, false};; piece = reader_.NextPiece()) {
    blank = blank && IsBlank(piece.bytes);
    output_.Data(piece.bytes);
    if (piece.last) return blank;
  }
}

void Table::WriteRow(std::string_view row, std::string_view status, std::string_view result) {
  output_.Data(row);
  output_.Raw("\t");
  output_.Raw(status);
  output_.Raw("\t");
  output_.Data(result);
  EndLine();
}

void Table::EndLine() {
  const std::string_view line_end = reader_.LineEnd();
  output_.Raw(line_end.empty() ? kMissingLineEnd : line_end);
}

}  // namespace quarnel::convert
