/*
 * Converts a table input line by line. Convert starts the LineReader and passes a leading
 * byte-order mark through once. It then sends each line to PassHeader, to ConvertLine when the
 * line was read whole, or to PassLongLine. ConvertLine echoes blank and comment lines, splits the
 * rest with RowColumns, checks the name and the number of texts, runs WindowText, and writes the
 * row with its added columns. Writing goes through WriteRow, WriteAdded and WriteColumn, which put
 * a separator before each added column and quote it where needed, and through EndLine. The reader,
 * the columns, the window text and the scratch strings live across rows and are reused.
 */
#include "convert/table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "convert/dialect.h"
#include "convert/output.h"

namespace quarnel::convert {

namespace {

constexpr std::string_view kInvalid = "invalid";
constexpr std::string_view kExtrapolated = "extrapolated";
// Listed in the order WriteAdded writes the columns, so the header's names line up with each row's
// columns.
constexpr std::array<std::string_view, 4> kDetailNames = {"computed", "kept", "reason", "note"};
constexpr std::array<std::string_view, 2> kResultNames = {"status", "result"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kMissingLineEnd = "\n";

bool IsComment(std::string_view line) { return line.starts_with('#'); }

const std::string& UnknownFieldReason() {
  // Built once, on the first call, from kUnitFields.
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

// The separator, other than `separator`, that follows a computation's name
// at the head of `row`: a row of another dialect, such as "bar,1" read with
// tabs.
std::optional<char> OtherSeparatorAfterAName(std::string_view row, char separator) {
  for (const Separator& other : kSeparators) {
    if (other.byte == separator) continue;
    std::size_t after = row.find(other.byte);
    std::string_view name = row.substr(0, after);
    // A quoted name runs from the opening quote to the next quote, and the other separator must
    // follow that closing quote.
    if (row.starts_with(kQuote)) {
      const std::size_t closing = row.find(kQuote, 1);
      if (closing == std::string_view::npos) continue;
      name = row.substr(1, closing - 1);
      after = closing + 1;
    }
    // For "bar,1" read with tabs, the comma at 3 follows "bar", which FindComputation knows, so
    // ',' is returned.
    if (after < row.size() && row[after] == other.byte && FindComputation(name)) return other.byte;
  }
  return std::nullopt;
}

// Says which separator a row seems to use: "the row holds ',' between its
// columns: give --separator=comma".
std::string SeparatorAdvice(char separator) {
  const std::string held = separator == kTab ? "tabs" : "'" + std::string(1, separator) + "'";
  return "the row holds " + held +
         " between its columns: give --separator=" + std::string(SeparatorName(separator));
}

}  // namespace

Table::Table(Output& output, char decimal_mark, const TableOptions& options)
    : output_(output),
      mark_(decimal_mark),
      separator_(options.separator),
      header_(options.header),
      details_(options.details),
      reader_(options.longest_line, options.separator),
      columns_(options.separator),
      window_text_(decimal_mark),
      long_line_reason_("line longer than " + std::to_string(options.longest_line) + " bytes"),
      blank_bytes_({' ', kTab, options.separator}) {}

bool Table::Convert(Input& input) {
  reader_.Start(input);
  // The mark is written only when nothing has been written yet, so an input after the first loses
  // its mark.
  if (reader_.SkipByteOrderMark() && !output_begun_) {
    output_.Raw(kByteOrderMark);
    output_begun_ = true;
  }
  // Each input starts with its own header line.
  bool header = header_ == Header::kFirstLine;
  bool all_ok = true;
  for (;;) {
    const LineReader::Kind kind = reader_.Next();
    if (kind == LineReader::Kind::kEnd) return all_ok;
    // Any line, even a blank one, counts as output begun, so a later input's byte-order mark is
    // not written.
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
  const auto pass = [&] {
    output_.Data(line);
    EndLine();
    return true;
  };
  // Blank and # lines are tested on the raw line, before any splitting.
  if (IsBlank(line) || IsComment(line)) return pass();
  columns_.Split(line);
  // A comment in quotes, as a spreadsheet quotes every text cell.
  if (IsComment(columns_.Name())) return pass();
  if (columns_.Problem() != QuoteProblem::kNone) {
    WriteInvalid(line,
                 UnreadableReason(line, QuoteProblemReason(columns_.Problem(), columns_.ProblemColumn())));
    return false;
  }
  const std::string_view name = columns_.Name();
  const std::optional<Computation> computation = FindComputation(name);
  if (!computation) {
    WriteInvalid(line, UnreadableReason(line, {}));
    return false;
  }
  // Empty columns after the texts are a spreadsheet's padding.
  const std::size_t texts = computation->texts;
  // For a computation taking 1 text, "bar\t1\t\t" has three texts with the last filled at 1, so
  // given is max(1, 1) = 1 and the row passes. "bar\t1\t\t2" gives 3 and is invalid.
  const std::size_t given =
      columns_.TextCount() <= texts ? columns_.TextCount() : std::max(texts, columns_.LastFilledText());
  if (given != texts) {
    WriteInvalid(line, WrongColumnsReason(name, texts, given));
    return false;
  }

  const Outcome outcome = window_text_.Compute(*computation, columns_.Texts(texts));
  const bool cut = window_text_.Cut();
  Added added{.status = StatusWord(outcome, cut), .result = window_text_.Text()};
  if (details_) {
    added.computed = StatusWord(outcome, false);
    if (cut) added.kept = window_text_.Kept();
    if (outcome == Outcome::kError) added.reason = window_text_.Text();
    if (outcome == Outcome::kRefused) {
      // Kept in a member because added.reason is only a view and must outlive WriteRow.
      reason_ = RefusalReason(name, window_text_.Kept(), mark_);
      added.reason = reason_;
    }
    if (window_text_.Extrapolated()) added.note = kExtrapolated;
  }
  WriteRow(line, added);
  return outcome == Outcome::kOk && !cut;
}

void Table::WriteInvalid(std::string_view row, std::string_view reason) {
  // The reason goes in both the reason and the result column, so it shows even without details.
  WriteRow(row, {.computed = kInvalid, .reason = reason, .status = kInvalid, .result = reason});
}

std::string Table::UnreadableReason(std::string_view row, std::string_view problem) const {
  const std::optional<char> other = OtherSeparatorAfterAName(row, separator_);
  if (!problem.empty())
    return other ? std::string(problem) + ": " + SeparatorAdvice(*other) : std::string(problem);
  return other ? "unknown field: " + SeparatorAdvice(*other) : UnknownFieldReason();
}

bool Table::PassLongLine() {
  const bool comment = IsComment(reader_.Text());
  const bool blank = EchoRestOfLongLine(reader_.Text());
  // The invalid columns follow the whole echoed line, since its start was written before it was
  // known not to be blank.
  if (!comment && !blank) {
    WriteAdded(
        {.computed = kInvalid, .reason = long_line_reason_, .status = kInvalid, .result = long_line_reason_});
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
  if (details_) {
    for (const std::string_view name : kDetailNames) WriteColumn(name);
  }
  for (const std::string_view name : kResultNames) WriteColumn(name);
  EndLine();
}

bool Table::EchoRestOfLongLine(std::string_view bytes) {
  bool blank = true;
  // Starts with the bytes the reader already holds, marked not last, then takes pieces until the
  // reader marks one last.
  for (LineReader::Piece piece{bytes, false};; piece = reader_.NextPiece()) {
    blank = blank && IsBlank(piece.bytes);
    output_.Data(piece.bytes);
    if (piece.last) return blank;
  }
}

bool Table::IsBlank(std::string_view bytes) const {
  return bytes.find_first_not_of(blank_bytes_) == std::string_view::npos;
}

void Table::WriteRow(std::string_view row, const Added& added) {
  output_.Data(row);
  WriteAdded(added);
  EndLine();
}

void Table::WriteAdded(const Added& added) {
  if (details_) {
    for (const std::string_view detail : {added.computed, added.kept, added.reason, added.note})
      WriteColumn(detail);
  }
  WriteColumn(added.status);
  WriteColumn(added.result);
}

void Table::WriteColumn(std::string_view text) {
  // The separator goes out raw before each added column, joining it to the row's own columns.
  output_.Raw(std::string_view(&separator_, 1));
  if (!NeedsQuotes(text, separator_)) return output_.Data(text);
  quoted_.clear();
  AppendQuoted(text, quoted_);
  output_.Data(quoted_);
}

void Table::EndLine() {
  const std::string_view line_end = reader_.LineEnd();
  // Each line keeps its own line end, and a line read without one gets "\n".
  output_.Raw(line_end.empty() ? kMissingLineEnd : line_end);
}

}  // namespace quarnel::convert
