// Where one character, as the user sees it, ends and the next begins: a
// letter with its accents, an emoji with its modifiers and joined emoji, a
// flag of two regional indicators, a Hangul syllable of jamo, "\r\n". These
// are the extended grapheme clusters of Unicode's text segmentation, which
// the window's edit fields keep whole when they cut a paste.
#pragma once

#include <cstdint>

namespace quarnel {

// A code point's part in the boundaries.
enum class GraphemeClass : std::uint8_t {
  kOther,
  kCr,
  kLf,
  kControl,
  kExtend,  // joins the character before it: combining marks, variation selectors
  kZeroWidthJoiner,
  kRegionalIndicator,
  kPrepend,      // joins the character after it
  kSpacingMark,  // joins the character before it
  kHangulL,      // leading, vowel and trailing jamo, and the syllables
  kHangulV,
  kHangulT,
  kHangulLV,
  kHangulLVT,
  kPictographic,  // emoji and other pictographs, which a joiner joins
};

GraphemeClass GraphemeClassOf(char32_t code);

// Finds the boundaries of one text, given its code points in order.
class GraphemeBreaks {
 public:
  // Whether a boundary lies before `code`, the text's next code point; the
  // first code point of the text always has one.
  //   "e", U+0301 (combining acute) -> true, false
  //   "\r", "\n", "1" -> true, false, true
  bool BreakBefore(char32_t code);

 private:
  bool Breaks(GraphemeClass current) const;

  bool started_ = false;
  GraphemeClass previous_ = GraphemeClass::kOther;
  // The text so far ends in a run of an odd number of regional indicators,
  // which the next one pairs with.
  bool odd_regional_indicators_ = false;
  // The text so far ends in a pictograph and then only extenders (kExtend);
  // or in that and a zero-width joiner, which joins a pictograph next.
  bool pictograph_ = false;
  bool pictograph_joiner_ = false;
};

}  // namespace quarnel
