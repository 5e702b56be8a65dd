// The single-line edit field of the calculator's forms: every field the user
// types into is a TEdit, and so is the read-only result field.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <utility>

#include "core/decimal_mark.h"

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QMouseEvent;
class QHelpEvent;
class QKeyEvent;

namespace quarnel {

// Caps what the user types, pastes or drops into a field at a number of
// UTF-16 units, which is a number of characters for every character of a
// number text: an insertion is cut to the room that is left, and one with
// no room is refused. The cut falls between characters, so a character (a
// surrogate pair, a letter with its combining marks) goes in whole or not at
// all. Deleting is never refused, even from a text the program wrote longer
// than the cap.
//
// QLineEdit forgets its Undo history when a validator changes the text it
// validates, so an insertion too long is refused whole and its part that
// fits kept aside (TakeCutInsertion), for the field to insert as an
// insertion of its own.
class TypingLimit : public QValidator {
 public:
  TypingLimit(int limit, QObject* parent);

  int Limit() const { return limit_; }
  State validate(QString& text, int& cursor) const override;

  // The field's text as it stood before the change being validated.
  void Remember(const QString& text) { before_ = text; }

  // The part that fits of the last insertion refused for its length; empty
  // when there is none. Taking it clears it.
  QString TakeCutInsertion() { return std::exchange(cut_insertion_, QString()); }

 private:
  int limit_;
  QString before_;
  mutable QString cut_insertion_;
};

// Besides what QLineEdit does, a TEdit
//  - tells the program's own writes (WriteText) from the user's changes
//    (Edited, HoldsWrittenText);
//  - types its window's decimal mark (SetDecimalMark) for the numeric
//    keypad's decimal key, whichever mark the keyboard layout gives it;
//  - shows its whole text in a tooltip while the pointer rests on it, when
//    the text is wider than the field shows;
//  - keeps its text readable in every colour group: the scheme's text
//    colour where it reads at kReadableContrast at least against the
//    field's background, black or white where it does not; disabled text
//    greyed no more than that allows; selected text likewise;
//  - while disabled or read-only, offers "Copy" in a context menu: of the
//    selection, or of the whole text when nothing is selected (a disabled
//    field takes no focus and no selection);
//  - read-only, tells a screen reader so rather than that it is editable.
class TEdit : public QLineEdit {
  Q_OBJECT
  // The most characters the user may type or paste; 0 for no limit.
  Q_PROPERTY(int typingLimit READ typingLimit WRITE setTypingLimit)

 public:
  explicit TEdit(QWidget* parent = nullptr);

  int typingLimit() const;
  void setTypingLimit(int limit);

  // Replaces the whole text as the program's own write: not bound by the
  // typing limit, moves no focus and raises no key event. The field then
  // shows the text from its start. A text equal to the field's own is not
  // written again: the field only takes it as written.
  void WriteText(const QString& text);

  // Whether the text is the one WriteText last wrote (the empty text of a
  // new field too), unchanged by the user since.
  bool HoldsWrittenText() const { return holds_written_text_; }

  // Whether the whole text fits in the space the field shows it in.
  bool ShowsWholeText() const;

  // Where the caret stands in the field, as the field draws it.
  QRect CaretRect() const { return cursorRect(); }

  // The mark the numeric keypad's decimal key types: the one the window
  // reads numbers with, which hands it to its fields.
  void SetDecimalMark(char mark) { decimal_mark_ = mark; }

  // Inserts `text` as a paste does, in place of the selection: cut to the
  // typing limit, and undone by Undo.
  void InsertWithinLimit(const QString& text);

  // From now on, and after every change of the colour scheme, shows the
  // field in the scheme's tooltip colours, a pair of one role: the tooltip
  // background, with the tooltip text where it reads on it.
  void UseTooltipColours();

 signals:
  // A key was released while the field held the focus, whatever the key
  // (Tab, Shift, Ctrl, Alt, arrows included); once per physical release, so
  // a held key that auto-repeats gives one KeyUp when it is let go.
  void KeyUp();
  // The text changed by anything but WriteText: typing, pasting with keys
  // or mouse or menu, dropping, cutting, deleting, undoing, redoing.
  void Edited();

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Runs a change to the text with the typing limit lifted.
  template <class Change>
  void WithoutTypingLimit(Change change);
  // Runs a change that may insert text; the part that fits of an insertion
  // refused for its length then goes in after it.
  template <class Change>
  void WithCutInsertions(Change change);
  void PasteWithinLimit();
  void UndoEdit();
  void RedoEdit();
  void TextChanged();
  void ShowWholeTextTip(QHelpEvent& event);
  void ShowCopyMenu(const QContextMenuEvent& event);
  void CopyWholeText();
  void KeepTextReadable();

  TypingLimit* typing_limit_ = nullptr;
  char decimal_mark_ = kDefaultDecimalMark;
  bool writing_ = false;
  bool holds_written_text_ = true;
  bool tooltip_colours_ = false;
};

}  // namespace quarnel
