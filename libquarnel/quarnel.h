/* quarnel.h: Quarnel's texts from C and C++, digit for digit the window's.
 *
 * libquarnel gives what Quarnel's window shows for one computation given as
 * texts, as quarnel-convert(1) does: the paired field's text after a text is
 * typed into a unit field, or the design stress after "Calculate" in the
 * "Interpolation" box. Numbers are read and written as the window reads and
 * writes them, in 80-bit extended arithmetic with fixed rounding points, so
 * every machine gives the same digits.
 *
 * Texts are UTF-8 and come with their length in bytes; they may hold any
 * bytes, NUL included. Results are written into a buffer the caller owns, as
 * snprintf does: a call writes at most buffer_size bytes, a NUL included, and
 * says how long the whole text is, so that a call with a larger buffer gets
 * it all. Nothing is allocated for the caller and nothing is to be freed.
 *
 * Every function may be called from any thread at any time: the library
 * keeps no state but constants. A call leaves the caller's floating-point
 * environment (rounding, precision, exception masks and flags, flush to
 * zero) as it found it; while it runs, it sets the one the arithmetic needs.
 *
 * Build with `pkg-config --cflags --libs quarnel`.
 *
 * Example, converting 1 bar to psi:
 *
 *     #include <quarnel.h>
 *     #include <stdio.h>
 *     #include <string.h>
 *
 *     int main(void) {
 *       char psi[64];
 *       size_t length;
 *       int status = quarnel_convert("bar", "1", 1, '.', psi, sizeof psi, &length);
 *       if (status == QUARNEL_OK) printf("%s\n", psi);            // 14.5038
 *       else printf("%s: %s\n", quarnel_status_word(status), psi);
 *       return status == QUARNEL_OK ? 0 : 1;
 *     }
 */
#ifndef QUARNEL_H
#define QUARNEL_H

#include <stddef.h>

/* QUARNEL_VERSION, the version of Quarnel this header comes with as text, and
 * its parts QUARNEL_VERSION_MAJOR and QUARNEL_VERSION_MINOR; quarnel_version()
 * gives the library's own, which a binding compares with it. */
#include "quarnel_version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The most characters a unit field takes, as the window counts them: one for
 * each character up to U+FFFF, two for one beyond it (an emoji). */
#define QUARNEL_FIELD_CHARACTERS 8

/* How a computation ended, the value each function returns. A text longer
 * than a unit field takes is read as the field keeps it, and QUARNEL_CUT is
 * added to how the kept text ended: (status & ~QUARNEL_CUT) is then
 * QUARNEL_OK, QUARNEL_ERROR or QUARNEL_REFUSED. quarnel_status_word() names
 * a status as quarnel-convert's tables do. */
enum quarnel_status {
  /* The window's text: the paired field's text, or the design stress. */
  QUARNEL_OK = 0,
  /* The text of the error box the window shows: "'abc' is not a valid
   * floating point value.", "Floating point division by zero." */
  QUARNEL_ERROR = 1,
  /* The window converts nothing and its paired field stays empty: the text
   * holds no number (empty, a lone sign), or a value not strictly between
   * -999999.99 and 999999.99. The result says why, for a person:
   * "bar: '1E6' is not strictly between -999999.99 and 999999.99; nothing is
   * converted". */
  QUARNEL_REFUSED = 2,
  /* The call itself is wrong: an unknown field, a decimal mark that cannot
   * be one, a NULL text. The result says what is wrong. Also, should the
   * library ever fail in a way it does not foresee (an exception other than
   * a lack of memory), "the library failed: ...; nothing is computed". */
  QUARNEL_INVALID = 3,
  /* No memory was left for the result; the buffer holds "no memory". */
  QUARNEL_NO_MEMORY = 4,
  /* Added to QUARNEL_OK, QUARNEL_ERROR or QUARNEL_REFUSED: the unit field's
   * text was longer than the field takes, and the result is the one for the
   * part the field keeps (quarnel_kept_length()). */
  QUARNEL_CUT = 8
};

/* The paired field's text after `text` is pasted into the unit field `field`
 * of a freshly opened window, and a key is released.
 *
 * field:          "bar", "psi", "cel", "far", "nmm" or "ksi", or the window's
 *                 name for it ("Bar", "CelBox", "NewtonBox", ...), in any
 *                 letter case; NUL-terminated.
 * text:           the typed text, text_length bytes of UTF-8 (may be NULL
 *                 when text_length is 0).
 * decimal_mark:   the character that separates decimals, in the text and in
 *                 the result: one printable ASCII character other than a
 *                 digit, '+', '-', 'E', 'e' and the space ('.' or ',').
 * buffer:         receives the result and a NUL, cut to buffer_size bytes;
 *                 may be NULL when buffer_size is 0.
 * result_length:  if not NULL, receives the length of the whole result in
 *                 bytes, without the NUL; it fitted when it is less than
 *                 buffer_size.
 *
 * Returns a quarnel_status; the result is the text it names:
 *   quarnel_convert("bar", "1", 1, '.', ...)          QUARNEL_OK "14.5038"
 *   quarnel_convert("cel", "1", 1, '.', ...)          QUARNEL_OK "33.79999"
 *   quarnel_convert("cel", "1,5", 3, ',', ...)        QUARNEL_OK "34,7"
 *   quarnel_convert("bar", "abc", 3, '.', ...)        QUARNEL_ERROR
 *       "'abc' is not a valid floating point value."
 *   quarnel_convert("bar", "", 0, '.', ...)           QUARNEL_REFUSED
 *       "bar: '' holds no number; nothing is converted"
 *   quarnel_convert("bar", "123456.789", 10, '.', ...)
 *       QUARNEL_CUT | QUARNEL_OK "1790591.28546", the text for "123456.7"
 *   quarnel_convert("kpa", "1", 1, '.', ...)          QUARNEL_INVALID
 */
int quarnel_convert(const char *field, const char *text, size_t text_length, char decimal_mark, char *buffer,
                    size_t buffer_size, size_t *result_length);

/* The design stress the "Interpolation" box shows after "Calculate", for the
 * five texts of its fields in this order: lower temperature, lower stress,
 * upper temperature, upper stress, design temperature. texts[i] holds
 * lengths[i] bytes (and may be NULL when that is 0); the fields take texts of
 * any length. decimal_mark, buffer, buffer_size and result_length are as for
 * quarnel_convert(). Returns QUARNEL_OK, QUARNEL_ERROR, QUARNEL_INVALID or
 * QUARNEL_NO_MEMORY, never QUARNEL_REFUSED or QUARNEL_CUT:
 *   {"20", "100", "100", "137.9", "50"}  QUARNEL_OK "114.212497711182"
 *       (the fields hold 32-bit floats: 137.9 is 137.899993896484)
 *   {"100", "100", "100", "137.9", "50"} QUARNEL_ERROR
 *       "Floating point division by zero."
 */
int quarnel_interpolate(const char *const texts[5], const size_t lengths[5], char decimal_mark, char *buffer,
                        size_t buffer_size, size_t *result_length);

/* 1 when the five texts, as for quarnel_interpolate(), give QUARNEL_OK with
 * the design temperature outside the two points' temperatures, each held
 * as a 32-bit float (a temperature equal to a point's is inside): the design
 * stress is then extrapolated, not interpolated. The digits are the same;
 * the caller may want to tell its user. 0 for anything else, an error and a
 * wrong call included. In the version node QUARNEL_1.1:
 *   {"20", "100", "100", "137.9", "50"}   0
 *   {"20", "100", "100", "137.9", "120"}  1  (QUARNEL_OK "147.374992370605")
 *   {"20", "100", "100", "137.9", "100"}  0  (a point's temperature)
 *   {"100", "100", "100", "137.9", "50"}  0  (QUARNEL_ERROR)
 */
int quarnel_extrapolated(const char *const texts[5], const size_t lengths[5], char decimal_mark);

/* How many bytes of `text` a unit field keeps when it is pasted in: all of
 * them when they fit, else the first whole characters that fit, never part
 * of a character as a person sees it (a letter with its accents, an emoji):
 *   quarnel_kept_length("123456.789", 10) == 8     ("123456.7")
 *   quarnel_kept_length("1", 1) == 1 */
size_t quarnel_kept_length(const char *text, size_t text_length);

/* The word for a status, as quarnel-convert's tables write it: "ok",
 * "error", "refused", "cut" (for any status with QUARNEL_CUT), "invalid",
 * "no memory"; NULL for a value that is no status. */
const char *quarnel_status_word(int status);

/* The library's version, "2.1". */
const char *quarnel_version(void);

#ifdef __cplusplus
}
#endif

#endif /* QUARNEL_H */
