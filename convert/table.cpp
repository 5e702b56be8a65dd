#include "convert/table.h"

#include <array>
#include <string>

#include "convert/output.h"

namespace quarnel::convert {

namespace {

constexpr char kColumnSeparator = '\t';
constexpr std::string_view kInvalid = "invalid";
constexpr std::size_t kMostTexts = kInterpolationTexts;

std::string_view StatusWord(Outcome outcome) {
  switch (outcome) {
    case Outcome::kOk:
      return "ok";
    case Outcome::kError:
      return "error";
    case Outcome::kRefused:
      break;
  }
  return "refused";
}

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

Table::Table(Output& output, std::size_t longest_line)
    : output_(output),
      reader_(longest_line),
      long_line_reason_("line longer than " + std::to_string(longest_line) + " bytes") {}

bool Table::Convert(Input& input) {
  reader_.Start(input);
  bool all_ok = true;
  for (;;) {
    switch (reader_.Next()) {
      case LineReader::Kind::kEnd:
        return all_ok;
      case LineReader::Kind::kLine: {
        std::string_view line = reader_.Text();
        std::string_view line_end = "\n";
        if (reader_.Ended() && line.ends_with('\r')) {
          line.remove_suffix(1);
          line_end = "\r\n";
        }
        all_ok = ConvertLine(line, line_end) && all_ok;
        break;
      }
      case LineReader::Kind::kLongLine:
        all_ok = PassLongLine() && all_ok;
        break;
    }
  }
}

bool Table::ConvertLine(std::string_view line, std::string_view line_end) {
  if (IsBlank(line) || IsComment(line)) {
    output_.Data(line);
    output_.Raw(line_end);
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
    WriteRow(line, kInvalid, UnknownFieldReason(), line_end);
    return false;
  }
  if (text_count != computation->texts) {
    WriteRow(line, kInvalid, WrongColumnsReason(name, computation->texts, text_count), line_end);
    return false;
  }
  const Outcome outcome = window_text_.Compute(*computation, std::span(texts.data(), text_count));
  WriteRow(line, StatusWord(outcome), window_text_.Text(), line_end);
  return outcome == Outcome::kOk;
}

bool Table::PassLongLine() {
  // The line is echoed piece by piece as it is read. A "\r" at the end of a
  // piece is held back until the next piece shows whether it is the "\r" of
  // a "\r\n" line end.
  const bool comment = IsComment(reader_.Text());
  bool blank = true;
  bool holding_return = false;
  const auto echo = [&](std::string_view bytes) {
    if (bytes.empty()) return;
    if (holding_return) {
      output_.Data("\r");
      blank = false;
    }
    holding_return = bytes.back() == '\r';
    if (holding_return) bytes.remove_suffix(1);
    blank = blank && IsBlank(bytes);
    output_.Data(bytes);
  };
  echo(reader_.Text());
  for (LineReader::Piece piece{{}, false}; !piece.last;) {
    piece = reader_.NextPiece();
    echo(piece.bytes);
  }

  std::string_view line_end = "\n";
  if (holding_return) {
    if (reader_.Ended()) {
      line_end = "\r\n";
    } else {
      output_.Data("\r");
      blank = false;
    }
  }
  if (comment || blank) {
    output_.Raw(line_end);
    return true;
  }
  output_.Raw("\t");
  output_.Raw(kInvalid);
  output_.Raw("\t");
  output_.Raw(long_line_reason_);
  output_.Raw(line_end);
  return false;
}

void Table::WriteRow(std::string_view row, std::string_view status, std::string_view result,
                     std::string_view line_end) {
  output_.Data(row);
  output_.Raw("\t");
  output_.Raw(status);
  output_.Raw("\t");
  output_.Data(result);
  output_.Raw(line_end);
}

}  // namespace quarnel::convert
