// The shared table of window texts (tests/convert/window_texts.tsv) through
// the C library: every row's status word and text, byte for byte. Where the
// window converts nothing its paired field stays empty, which is the table's
// text; the library's text then says why, and that is checked apart.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <quarnel.h>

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

struct Shown {
  std::string status;
  std::string text;
};

// What the library gives for a row's name and texts, as the table shows it.
Shown Compute(const std::vector<std::string>& columns, char mark) {
  std::string text(64, '\0');
  std::size_t length = 0;
  int status;
  for (;;) {
    if (columns[0] == "interpolate") {
      const char* texts[5];
      std::size_t lengths[5];
      for (std::size_t i = 0; i < 5; ++i) {
        texts[i] = columns.at(i + 1).data();
        lengths[i] = columns[i + 1].size();
      }
      status = quarnel_interpolate(texts, lengths, mark, text.data(), text.size(), &length);
    } else {
      const std::string& typed = columns.at(1);
      status = quarnel_convert(columns[0].c_str(), typed.data(), typed.size(), mark, text.data(), text.size(),
                               &length);
    }
    if (length < text.size()) break;
    text.resize(length + 1);  // a larger buffer, and the same call again
  }
  text.resize(length);
  if ((status & ~QUARNEL_CUT) == QUARNEL_REFUSED) {
    EXPECT_TRUE(text.starts_with(columns[0] + ": '") && text.ends_with("; nothing is converted")) << text;
    text.clear();
  }
  const char* word = quarnel_status_word(status);
  return {word != nullptr ? word : "(no status)", text};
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
    const std::string text = columns.back();
    columns.pop_back();
    const std::string status = columns.back();
    columns.pop_back();
    // What the computation says of itself: computed, kept, reason, note.
    columns.resize(columns.size() - 4);
    SCOPED_TRACE(line.substr(0, 80) + " (mark " + mark + ")");
    const Shown shown = Compute(columns, mark);
    EXPECT_EQ(shown.status, status);
    EXPECT_EQ(shown.text, text);
    ++rows;
  }
  EXPECT_GT(rows, 100);
}

}  // namespace
