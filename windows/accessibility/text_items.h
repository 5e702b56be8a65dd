// The pieces of a field's text a screen reader reads at a time: characters,
// words, sentences, lines, or the whole text.
#pragma once

#include <QAccessible>
#include <QString>

namespace quarnel {

// A piece of text and where it stands, [start, end); start and end are -1
// when there is no such piece.
struct TextItem {
  QString text;
  int start = -1;
  int end = -1;

  bool operator==(const TextItem&) const = default;
};

// Which piece, as an offset sees it: the one before the piece at the offset,
// that piece, or the one after it.
enum class ItemPlace { Before, At, After };

// The piece of `text` of kind `boundary` at `place` from `offset`. Every
// offset is answered, in time linear in the text's length: -1 stands for the
// end of the text, and any other offset outside 0 .. length has no piece.
//  - A character is what the user sees as one (a letter with its combining
//    marks, a surrogate pair); the end of the text is after the last one, so
//    no character is at it.
//  - A word runs from one place where Ctrl+Left and Ctrl+Right stop in a
//    field to the next, so that what a screen reader reads of a word is what
//    the caret jumps over: "12.5" is "12", "." and "5"; "-1E-5" is "-", "1E",
//    "-" and "5"; spaces go with the word before them.
//  - A sentence is as Unicode finds sentences; a line ends after a line feed
//    (a paragraph likewise); the whole text is one piece.
// At the end of the text, the word, sentence, line or whole text at it is
// the last one, as the caret standing after it reads it.
TextItem TextItemAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                        ItemPlace place);

}  // namespace quarnel
