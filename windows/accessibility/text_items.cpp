#include "windows/accessibility/text_items.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace quarnel {

namespace {

using Stops = std::vector<int>;

// Each stop is where a piece starts; the last is the end of the text.
void EndAt(Stops& stops, int length) {
  if (stops.back() != length) stops.push_back(length);
}

Stops BoundaryStops(const QString& text, QTextBoundaryFinder::BoundaryType type) {
  Stops stops{0};
  QTextBoundaryFinder finder(type, text);
  // toNextBoundary gives -1 once past the end, so the loop always ends.
  for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
    stops.push_back(static_cast<int>(next));
  }
  EndAt(stops, static_cast<int>(text.size()));
  return stops;
}

// The field's own word stops: QLineEdit moves by word with QTextLayout.
Stops WordStops(const QString& text) {
  const int length = static_cast<int>(text.size());
  Stops stops{0};
  QTextLayout layout(text);
  for (int position = 0; position < length;) {
    const int next = layout.nextCursorPosition(position, QTextLayout::SkipWords);
    if (next <= position) break;
    stops.push_back(next);
    position = next;
  }
  EndAt(stops, length);
  return stops;
}

Stops LineStops(const QString& text) {
  Stops stops{0};
  for (qsizetype feed = text.indexOf(u'\n'); feed >= 0; feed = text.indexOf(u'\n', feed + 1)) {
    stops.push_back(static_cast<int>(feed + 1));
  }
  EndAt(stops, static_cast<int>(text.size()));
  return stops;
}

Stops StopsOf(const QString& text, QAccessible::TextBoundaryType boundary) {
  switch (boundary) {
    case QAccessible::CharBoundary:
      return BoundaryStops(text, QTextBoundaryFinder::Grapheme);
    case QAccessible::WordBoundary:
      return WordStops(text);
    case QAccessible::SentenceBoundary:
      return BoundaryStops(text, QTextBoundaryFinder::Sentence);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
      return LineStops(text);
    case QAccessible::NoBoundary:
      break;
  }
  Stops whole{0};
  EndAt(whole, static_cast<int>(text.size()));
  return whole;
}

}  // namespace

TextItem TextItemAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                        ItemPlace place) {
  const int length = static_cast<int>(text.size());
  if (offset == -1) offset = length;
  if (offset < 0 || offset > length || length == 0) return {};
  const Stops stops = StopsOf(text, boundary);
  // Pieces are numbered by their start; piece i is [stops[i], stops[i + 1]).
  auto piece = static_cast<int>(std::ranges::upper_bound(stops, offset) - stops.begin()) - 1;
  // The end of the text is past the last character, and within every other
  // kind of piece.
  if (offset == length && boundary != QAccessible::CharBoundary) --piece;
  if (place == ItemPlace::Before) --piece;
  if (place == ItemPlace::After) ++piece;
  if (piece < 0 || piece + 1 >= static_cast<int>(stops.size())) return {};
  const int start = stops[static_cast<std::size_t>(piece)];
  const int end = stops[static_cast<std::size_t>(piece) + 1];
  return {text.mid(start, end - start), start, end};
}

}  // namespace quarnel
