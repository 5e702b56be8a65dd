/* quarnel.h from C, as a caller uses it: every example of the header, with
 * its status and its text. Prints "N passed, N failed" and fails on any
 * failure. */
#include <quarnel.h>
#include <stdio.h>
#include <string.h>

/* Running totals shared by every expect call; main prints them at the end and returns nonzero if
   any check failed. */
static int passed, failed;

static void expect(int condition, const char *what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    printf("FAILED: %s\n", what);
  }
}

/* Passes only if the status, the buffer's text and the reported length all match; comparing the
   length with strlen(result) checks that it counts the whole text. */
static void expect_convert(const char *field, const char *text, char mark, int status, const char *result) {
  char buffer[256];
  size_t length = 0;
  /* The text's length is passed explicitly, so the call does not depend on the terminating NUL. */
  const int got = quarnel_convert(field, text, strlen(text), mark, buffer, sizeof buffer, &length);
  char what[512];
  snprintf(what, sizeof what, "%s '%s' (mark %c) gives %d '%s', not %d '%s'", field, text, mark, got, buffer,
           status, result);
  expect(got == status && strcmp(buffer, result) == 0 && length == strlen(result), what);
}

/* The five texts are given in the order lower temperature, lower stress, upper temperature, upper
   stress, design temperature, all read with '.' as the decimal mark. */
static void expect_interpolate(const char *const texts[5], int status, const char *result) {
  size_t lengths[5];
  for (int i = 0; i < 5; ++i) lengths[i] = strlen(texts[i]);
  char buffer[256];
  size_t length = 0;
  const int got = quarnel_interpolate(texts, lengths, '.', buffer, sizeof buffer, &length);
  char what[512];
  snprintf(what, sizeof what, "interpolate %s %s %s %s %s gives %d '%s', not %d '%s'", texts[0], texts[1],
           texts[2], texts[3], texts[4], got, buffer, status, result);
  expect(got == status && strcmp(buffer, result) == 0 && length == strlen(result), what);
}

/* Returns the library's extrapolation flag for the same five texts and '.' mark used by
   expect_interpolate. */
static int extrapolated(const char *const texts[5]) {
  size_t lengths[5];
  for (int i = 0; i < 5; ++i) lengths[i] = strlen(texts[i]);
  return quarnel_extrapolated(texts, lengths, '.');
}

int main(void) {
  expect_convert("bar", "1", '.', QUARNEL_OK, "14.5038");
  expect_convert("cel", "1", '.', QUARNEL_OK, "33.79999");
  expect_convert("cel", "1,5", ',', QUARNEL_OK, "34,7");
  expect_convert("bar", "abc", '.', QUARNEL_ERROR, "'abc' is not a valid floating point value.");
  expect_convert("bar", "", '.', QUARNEL_REFUSED, "bar: '' holds no number; nothing is converted");
  expect_convert("bar", "1E6", '.', QUARNEL_REFUSED,
                 "bar: '1E6' is not strictly between -999999.99 and 999999.99; nothing is converted");
  /* The text is cut to its first 8 characters, "123456.7", and 123456.7 × 14.5038 = 1790591.28546,
     so the status carries QUARNEL_CUT together with the QUARNEL_OK of the kept part. */
  expect_convert("bar", "123456.789", '.', QUARNEL_CUT | QUARNEL_OK, "1790591.28546");
  expect_convert(
      "kpa", "1", '.', QUARNEL_INVALID,
      "unknown field 'kpa': the fields are bar, psi, cel, far, nmm, ksi, or the window's names Bar, "
      "Psi, CelBox, FarBox, NewtonBox, KsiBox, in any letter case");

  const char *const slope[5] = {"20", "100", "100", "137.9", "50"};
  /* (50 − 20) / (100 − 20) × (137.9 − 100) + 100 = 114.2125; the trailing digits come from float
     precision. */
  expect_interpolate(slope, QUARNEL_OK, "114.212497711182");
  const char *const equal_temperatures[5] = {"100", "100", "100", "137.9", "50"};
  /* Equal lower and upper temperatures make the slope's denominator 100 − 100 = 0. */
  expect_interpolate(equal_temperatures, QUARNEL_ERROR, "Floating point division by zero.");

  const char *const outside[5] = {"20", "100", "100", "137.9", "120"};
  /* (120 − 20) / 80 × 37.9 + 100 = 147.375, a line continued past the upper point. */
  expect_interpolate(outside, QUARNEL_OK, "147.374992370605");
  const char *const at_a_point[5] = {"20", "100", "100", "137.9", "100"};
  expect(extrapolated(slope) == 0, "50 lies between 20 and 100");
  expect(extrapolated(outside) == 1, "120 lies outside 20 and 100");
  /* A design temperature equal to the upper point's temperature is not counted as extrapolation. */
  expect(extrapolated(at_a_point) == 0, "100 is a point's temperature");
  expect(extrapolated(equal_temperatures) == 0, "an error is no extrapolation");

  expect(quarnel_kept_length("123456.789", 10) == 8, "quarnel_kept_length(\"123456.789\") is 8");
  expect(quarnel_kept_length("1", 1) == 1, "quarnel_kept_length(\"1\") is 1");
  /* The QUARNEL_CUT bit decides the word, whatever status it is combined with. */
  expect(strcmp(quarnel_status_word(QUARNEL_CUT | QUARNEL_ERROR), "cut") == 0, "a cut error is \"cut\"");
  expect(quarnel_status_word(42) == NULL, "42 is no status");
  expect(strcmp(quarnel_version(), QUARNEL_VERSION) == 0, "the library is the header's version");

  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
