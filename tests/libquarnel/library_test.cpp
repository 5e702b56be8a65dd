// libquarnel through its C interface alone, as a program links it: the
// caller's buffer, calls that are wrong, the caller's floating-point
// environment, and calls from many threads at once.
#include <gtest/gtest.h>
#include <quarnel.h>

#include <array>
#include <cfenv>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

namespace {

struct Result {
  int status;
  std::string text;
};

Result Convert(const char* field, std::string_view text, char mark = '.') {
  std::array<char, 512> buffer{};
  std::size_t length = 0;
  const int status =
      quarnel_convert(field, text.data(), text.size(), mark, buffer.data(), buffer.size(), &length);
  EXPECT_LT(length, buffer.size());
  return {status, std::string(buffer.data(), length)};
}

Result Interpolate(const std::array<std::string_view, 5>& texts, char mark = '.') {
  std::array<const char*, 5> pointers;
  std::array<std::size_t, 5> lengths;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    pointers[i] = texts[i].data();
    lengths[i] = texts[i].size();
  }
  std::array<char, 512> buffer{};
  std::size_t length = 0;
  const int status =
      quarnel_interpolate(pointers.data(), lengths.data(), mark, buffer.data(), buffer.size(), &length);
  return {status, std::string(buffer.data(), length)};
}

// A buffer of every size gets what snprintf would write: the first bytes
// that fit and a NUL; the length is always the whole text's.
TEST(BufferTest, TakesWhatFitsAndTellsTheWholeLength) {
  const std::string whole = "'abc' is not a valid floating point value.";
  for (std::size_t size = 0; size <= whole.size() + 2; ++size) {
    std::vector<char> buffer(size + 1, '#');  // one byte beyond the size given, which must stay
    std::size_t length = 0;
    EXPECT_EQ(quarnel_convert("psi", "abc", 3, '.', buffer.data(), size, &length), QUARNEL_ERROR);
    EXPECT_EQ(length, whole.size());
    if (size > 0) {
      const std::size_t copied = std::min(size - 1, whole.size());
      EXPECT_EQ(std::string(buffer.data(), copied), whole.substr(0, copied)) << size;
      EXPECT_EQ(buffer[copied], '\0') << size;
    }
    EXPECT_EQ(buffer[size], '#') << "written beyond a buffer of " << size << " bytes";
  }
  std::size_t length = 0;
  EXPECT_EQ(quarnel_convert("bar", "1", 1, '.', nullptr, 0, &length), QUARNEL_OK);
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(quarnel_convert("bar", "1", 1, '.', nullptr, 0, nullptr), QUARNEL_OK);
}

// Texts are bytes with a length: a NUL inside is part of the text.
TEST(TextTest, ANulIsPartOfTheText) {
  const Result result = Convert("bar", std::string_view("1\0"
                                                        "5",
                                                        3));
  EXPECT_EQ(result.status, QUARNEL_ERROR);
  constexpr char kMessage[] =
      "'1\0"
      "5' is not a valid floating point value.";
  EXPECT_EQ(result.text, std::string(kMessage, sizeof kMessage - 1));
  EXPECT_EQ(Convert("bar", {nullptr, 0}).status, QUARNEL_REFUSED);
}

TEST(InvalidCallTest, SaysWhatIsWrong) {
  EXPECT_EQ(Convert("interpolate", "1").status, QUARNEL_INVALID) << "the interpolation is no unit field";
  EXPECT_EQ(Convert("celsius", "1").text.substr(0, 27), "unknown field 'celsius': th");
  EXPECT_EQ(Convert(nullptr, "1").status, QUARNEL_INVALID);
  for (const char mark : {'1', 'E', 'e', '+', '-', ' ', '\0', '\t', '\x7f', '\xC3'}) {
    const Result result = Convert("bar", "1", mark);
    EXPECT_EQ(result.status, QUARNEL_INVALID) << int{mark};
    EXPECT_TRUE(result.text.starts_with("invalid decimal mark '")) << result.text;
  }
  std::size_t length = 0;
  char buffer[128];
  EXPECT_EQ(quarnel_convert("bar", nullptr, 3, '.', buffer, sizeof buffer, &length), QUARNEL_INVALID);
  EXPECT_STREQ(buffer, "a text is NULL but its length is 3");
  const char* const texts[5] = {"1", nullptr, "2", "3", "4"};
  const std::size_t lengths[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(quarnel_interpolate(texts, lengths, '.', buffer, sizeof buffer, &length), QUARNEL_INVALID);
  EXPECT_EQ(quarnel_interpolate(nullptr, lengths, '.', buffer, sizeof buffer, &length), QUARNEL_INVALID);
  EXPECT_EQ(Interpolate({"20", "100", "100", "137.9", "50"}, 'E').status, QUARNEL_INVALID);
}

TEST(StatusWordTest, NamesEveryStatus) {
  const std::pair<int, const char*> words[] = {
      {QUARNEL_OK, "ok"},
      {QUARNEL_ERROR, "error"},
      {QUARNEL_REFUSED, "refused"},
      {QUARNEL_INVALID, "invalid"},
      {QUARNEL_NO_MEMORY, "no memory"},
      {QUARNEL_CUT | QUARNEL_OK, "cut"},
      {QUARNEL_CUT | QUARNEL_ERROR, "cut"},
      {QUARNEL_CUT | QUARNEL_REFUSED, "cut"},
  };
  for (const auto& [status, word] : words) EXPECT_STREQ(quarnel_status_word(status), word) << status;
  for (const int status : {-1, 5, QUARNEL_CUT | QUARNEL_INVALID, 1 << 30})
    EXPECT_EQ(quarnel_status_word(status), nullptr) << status;
  EXPECT_STREQ(quarnel_version(), QUARNEL_PROJECT_VERSION);
}

TEST(CutTest, ACutTextKeepsTheStatusOfWhatIsKept) {
  EXPECT_EQ(Convert("psi", "12345678x").status, QUARNEL_CUT | QUARNEL_REFUSED);
  EXPECT_EQ(Convert("psi", "12345678x").text,
            "psi: '12345678' is not strictly between -999999.99 and 999999.99; nothing is converted");
  EXPECT_EQ(Convert("far", "abcdefghij").status, QUARNEL_CUT | QUARNEL_ERROR);
  EXPECT_EQ(quarnel_kept_length("1.23456\xF0\x9F\x98\x80", 11), 7u)
      << "an emoji counts two and is kept whole";
  EXPECT_EQ(quarnel_kept_length(nullptr, 0), 0u);
}

// What the caller's floating-point environment holds, as far as it matters
// to a calculation.
struct FloatingPointState {
  int rounding;
  int flags;
  unsigned x87_control = 0;
  unsigned sse_control = 0;

  static FloatingPointState Now() {
    FloatingPointState state{std::fegetround(), std::fetestexcept(FE_ALL_EXCEPT)};
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t control;
    _FPU_GETCW(control);
    state.x87_control = control;
    state.sse_control = _mm_getcsr();
#endif
    return state;
  }
  bool operator==(const FloatingPointState&) const = default;
};

// Unusual settings a caller may hold: another rounding, a flag raised, and
// on x86 the x87 unit at double precision and tiny doubles flushed to zero
// (as a program built with -ffast-math has them).
void SetUnusualEnvironment() {
  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_INEXACT);
#if defined(__i386__) || defined(__x86_64__)
  fpu_control_t control;
  _FPU_GETCW(control);
  control = static_cast<fpu_control_t>((control & ~_FPU_EXTENDED) | _FPU_DOUBLE);
  _FPU_SETCW(control);
  constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
  _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
#endif
}

TEST(FloatingPointEnvironmentTest, TheCallersEnvironmentChangesNoDigitAndIsLeftAsItWas) {
  std::fenv_t callers;
  std::fegetenv(&callers);
  SetUnusualEnvironment();
  const FloatingPointState before = FloatingPointState::Now();

  // Texts whose digits depend on the rounding and the precision: the cut
  // of 33.8 just below itself, a float-held stress; a value read as a
  // subnormal double, cut toward minus infinity; and errors, which clear
  // flags inside.
  EXPECT_EQ(Convert("cel", "1").text, "33.79999");
  EXPECT_EQ(Convert("far", "0").text, "-17.77778");
  EXPECT_EQ(Convert("psi", "-1E-310").text, "-1E-5");
  EXPECT_EQ(Convert("psi", "2E308").text, "Floating point overflow.");
  EXPECT_EQ(Interpolate({"20", "100", "100", "137.9", "50"}).text, "114.212497711182");
  EXPECT_EQ(Interpolate({"100", "100", "100", "100", "50"}).text, "Invalid floating point operation.");
  const FloatingPointState after = FloatingPointState::Now();
  std::fesetenv(&callers);

  EXPECT_EQ(after.rounding, before.rounding);
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_EQ(after.x87_control, before.x87_control);
  EXPECT_EQ(after.sse_control, before.sse_control);
}

TEST(FloatingPointEnvironmentTest, RaisesNoFlagInTheCaller) {
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(Convert("cel", "1").status, QUARNEL_OK);         // inexact inside
  EXPECT_EQ(Convert("ksi", "2E308").status, QUARNEL_ERROR);  // overflow inside
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// Calls from many threads at once, each with a mark of its own, give each
// the texts a call alone gives.
TEST(ThreadTest, CallsAtOnceGiveTheTextsOfCallsAlone) {
  struct Case {
    const char* field;
    const char* text;
    char mark;
    const char* result;
  };
  const Case cases[] = {
      {"cel", "1", '.', "33.79999"},   {"cel", "1,5", ',', "34,7"},
      {"far", "0", ',', "-17,77778"},  {"bar", "0.000001", '.', "1E-5"},
      {"nmm", "250", '.', "36.25943"}, {"ksi", "abc", ',', "'abc' is not a valid floating point value."},
  };
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2000; ++round) {
        const Case& c = cases[(t + static_cast<std::size_t>(round)) % std::size(cases)];
        char buffer[128];
        std::size_t length = 0;
        quarnel_convert(c.field, c.text, std::strlen(c.text), c.mark, buffer, sizeof buffer, &length);
        if (std::strcmp(buffer, c.result) != 0) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < failures.size(); ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
