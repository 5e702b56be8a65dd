// The shared table of window texts (tests/convert/window_texts.tsv) through
// the C library: every row's columns, byte for byte: the status word and
// text, and what the computation says of itself, from the status without
// QUARNEL_CUT (computed), quarnel_kept_length (kept), the library's text for
// anything but QUARNEL_OK (reason) and quarnel_extrapolated (note). Where
// the window converts nothing its paired field stays empty, the table's text.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <quarnel.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(line.substr(start, at - start));
  parts.push_back(line.substr(start));
  return parts;
}

// The decimal point of a locale compiled into the build tree (LOCPATH).
char LocaleDecimalMark(const std::string& name) {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), locale_t{});
  if (locale == locale_t{}) {
    ADD_FAILURE() << "the test locale " << name << " is not there";
    return '.';
  }
  const std::string point = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  EXPECT_EQ(point.size(), 1u) << name;
  return point.empty() ? '.' : point[0];
}

// A row's columns as the library gives them: what the computation says of
// itself (computed, kept, reason, note), then the status and the text.
using Columns = std::array<std::string, 6>;

// What the library gives for a row's name and texts, as the table shows it.
Columns Compute(const std::vector<std::string>& columns, char mark) {
  const bool interpolation = columns[0] == "interpolate";
  const char* texts[5] = {};
  std::size_t lengths[5] = {};
  for (std::size_t i = 0; i < (interpolation ? 5u : 1u); ++i) {
    texts[i] = columns.at(i + 1).data();
    lengths[i] = columns[i + 1].size();
  }
  std::string text(64, '\0');
  std::size_t length = 0;
  int status;
  for (;;) {
    status = interpolation ? quarnel_interpolate(texts, lengths, mark, text.data(), text.size(), &length)
                           : quarnel_convert(columns[0].c_str(), texts[0], lengths[0], mark, text.data(),
                                             text.size(), &length);
    if (length < text.size()) break;
    text.resize(length + 1);  // a larger buffer, and the same call again
  }
  text.resize(length);
  const int computed = status & ~QUARNEL_CUT;
  const char* status_word = quarnel_status_word(status);
  const char* computed_word = quarnel_status_word(computed);
  const std::string kept =
      (status & QUARNEL_CUT) != 0 ? std::string(texts[0], quarnel_kept_length(texts[0], lengths[0])) : "";
  const std::string reason = computed == QUARNEL_OK ? "" : text;
  const std::string note = interpolation && quarnel_extrapolated(texts, lengths, mark) ? "extrapolated" : "";
  // Where the window converts nothing its paired field stays empty.
  if (computed == QUARNEL_REFUSED) text.clear();
  return {computed_word != nullptr ? computed_word : "(no status)", kept, reason, note,
          status_word != nullptr ? status_word : "(no status)",     text};
}

TEST(WindowTextsTest, TheLibraryGivesTheTable) {
  std::ifstream file(QUARNEL_WINDOW_TEXTS, std::ios::binary);
  ASSERT_TRUE(file) << QUARNEL_WINDOW_TEXTS;
  char mark = '\0';
  int rows = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("# decimal mark ")) mark = line.back();
    if (line.starts_with("# locale ")) mark = LocaleDecimalMark(line.substr(9));
    if (line.empty() || line.starts_with('#')) continue;
    std::vector<std::string> columns = Split(line, '\t');
    ASSERT_GE(columns.size(), 8u) << line;
    ASSERT_NE(mark, '\0') << "a row before the first section";
    Columns expected;
    std::copy(columns.end() - 6, columns.end(), expected.begin());
    columns.resize(columns.size() - 6);
    SCOPED_TRACE(line.substr(0, 80) + " (mark " + mark + ")");
    EXPECT_EQ(Compute(columns, mark), expected) << "computed, kept, reason, note, status, text";
    ++rows;
  }
  EXPECT_GT(rows, 100);
}

}  // namespace
