// The columns of one row, told apart as its dialect says.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "convert/dialect.h"
#include "core/window_text.h"

namespace quarnel::convert {

// Splits a row at its separators: the first column, a computation's name,
// then its texts, each as the dialect has it, quotes taken off:
//   bar\t1\t\t      -> "bar", texts {"1", "", ""}, last filled 1
//   "bar","1,5"     -> "bar", texts {"1,5"}            (separator ',')
//   "say ""1""";2   -> "say \"1\"", texts {"2"}        (separator ';')
// Of the texts past the most any computation takes, only the number is
// kept, and whether they are empty. Strings are reused from row to row, so
// that a row whose quoted columns are short allocates nothing.
class RowColumns {
 public:
  explicit RowColumns(char separator) : separator_(separator) {}

  // Splits `row`; the views stay valid until the next Split, while `row` lives.
  void Split(std::string_view row);

  std::string_view Name() const { return name_; }
  // Every column after the first.
  std::size_t TextCount() const { return text_count_; }
  // The place, from 1, of the last text that is not empty; 0 for none.
  std::size_t LastFilledText() const { return last_filled_; }
  // The first `count` texts, `count` at most TextCount() and kInterpolationTexts.
  std::span<const std::string_view> Texts(std::size_t count) const { return {texts_.data(), count}; }

  // A quote that leaves the columns unclear, and in which column, from 1.
  QuoteProblem Problem() const { return problem_; }
  std::size_t ProblemColumn() const { return problem_column_; }

 private:
  void SplitUnquoted(std::string_view row);
  // The column starting at `at`, which begins with a quote; where it ends.
  std::size_t QuotedColumn(std::string_view row, std::size_t at, std::size_t column);
  void Keep(std::size_t column, std::string_view text);

  char separator_;
  std::string_view name_;
  std::array<std::string_view, kInterpolationTexts> texts_;
  std::size_t text_count_ = 0;
  std::size_t last_filled_ = 0;
  QuoteProblem problem_ = QuoteProblem::kNone;
  std::size_t problem_column_ = 0;
  // The columns whose quotes held doubled quotes, undoubled.
  std::array<std::string, kInterpolationTexts + 1> undoubled_;
};

}  // namespace quarnel::convert
