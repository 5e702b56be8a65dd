/*
 * Decides where extended grapheme clusters begin, one code point at a time. GraphemeClassOf
 * computes Hangul syllable classes arithmetically and finds every other class by binary search in
 * a table of ranges. BreakBefore asks Breaks using the state that earlier code points left, then
 * updates that state. One GraphemeBreaks must therefore be fed a single text's code points in
 * order.
 */
#include "core/grapheme_break.h"

#include <algorithm>
#include <iterator>

namespace quarnel {

namespace {

struct GraphemeRange {
  char32_t first;
  char32_t last;
  GraphemeClass grapheme_class;
};

#include "core/grapheme_break_table.inc"

// The Hangul syllables, each a leading jamo and a vowel (LV) or those and a
// trailing jamo (LVT); an LV syllable begins every 28 codes.
constexpr char32_t kFirstHangulSyllable = 0xAC00;
constexpr char32_t kLastHangulSyllable = 0xD7A3;
constexpr char32_t kTrailingJamoCount = 28;

bool IsControlClass(GraphemeClass value) {
  return value == GraphemeClass::kCr || value == GraphemeClass::kLf || value == GraphemeClass::kControl;
}

}  // namespace

GraphemeClass GraphemeClassOf(char32_t code) {
  if (code >= kFirstHangulSyllable && code <= kLastHangulSyllable) {
    // U+AC00 (offset 0) is LV, U+AC01 (offset 1) is LVT, and U+AC1C (offset 28) is LV again.
    return (code - kFirstHangulSyllable) % kTrailingJamoCount == 0 ? GraphemeClass::kHangulLV
                                                                   : GraphemeClass::kHangulLVT;
  }
  // The table must be sorted by first code with no overlaps. The range just before the first one
  // starting above `code` is the only candidate.
  const auto* const after =
      std::upper_bound(std::begin(kGraphemeRanges), std::end(kGraphemeRanges), code,
                       [](char32_t c, const GraphemeRange& range) { return c < range.first; });
  if (after == std::begin(kGraphemeRanges)) return GraphemeClass::kOther;
  const GraphemeRange& range = *std::prev(after);
  return code <= range.last ? range.grapheme_class : GraphemeClass::kOther;
}

bool GraphemeBreaks::BreakBefore(char32_t code) {
  using enum GraphemeClass;
  const GraphemeClass current = GraphemeClassOf(code);
  // Breaks must see the state from before this code point, so all updates below follow it.
  const bool breaks = !started_ || Breaks(current);
  odd_regional_indicators_ =
      current == kRegionalIndicator && !(previous_ == current && odd_regional_indicators_);
  pictograph_joiner_ = current == kZeroWidthJoiner && pictograph_;
  pictograph_ = current == kPictographic || (current == kExtend && pictograph_);
  previous_ = current;
  started_ = true;
  return breaks;
}

bool GraphemeBreaks::Breaks(GraphemeClass current) const {
  using enum GraphemeClass;
  const GraphemeClass before = previous_;
  // CR LF is tested before the control rule, which would otherwise split it.
  if (before == kCr && current == kLf) return false;
  if (IsControlClass(before) || IsControlClass(current)) return true;
  if (before == kHangulL &&
      (current == kHangulL || current == kHangulV || current == kHangulLV || current == kHangulLVT))
    return false;
  if ((before == kHangulLV || before == kHangulV) && (current == kHangulV || current == kHangulT))
    return false;
  if ((before == kHangulLVT || before == kHangulT) && current == kHangulT) return false;
  if (current == kExtend || current == kZeroWidthJoiner || current == kSpacingMark) return false;
  if (before == kPrepend) return false;
  if (current == kPictographic && pictograph_joiner_) return false;
  // Regional indicators pair up into flags, from the first of a run.
  if (before == kRegionalIndicator && current == kRegionalIndicator) return !odd_regional_indicators_;
  return true;
}

}  // namespace quarnel
