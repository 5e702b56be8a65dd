#include "windows/fields/edit_field.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <algorithm>

#include "core/grapheme_break.h"
#include "windows/handlers/handler_guard.h"
#include "windows/readable_colours/readable_colours.h"
#include "windows/readable_colours/readable_text.h"
#include "windows/readable_colours/scheme_follower.h"

namespace quarnel {

namespace {

// The space QLineEdit leaves on either side of the text inside its contents.
constexpr int kTextMargin = 2;

qsizetype CommonPrefixLength(const QString& a, const QString& b) {
  const qsizetype length = std::min(a.size(), b.size());
  qsizetype same = 0;
  while (same < length && a[same] == b[same]) ++same;
  return same;
}

// The last place at or before `position` where one character of `text` ends
// and the next begins, as the user sees characters: the core's boundaries,
// by which quarnel-convert cuts a text as this field does.
qsizetype CharacterStartAtOrBefore(const QString& text, qsizetype position) {
  GraphemeBreaks breaks;
  qsizetype offset = 0;
  qsizetype start = 0;
  for (const char32_t code : text.toUcs4()) {
    if (offset > position) return start;
    if (breaks.BreakBefore(code)) start = offset;
    offset += QChar::requiresSurrogates(code) ? 2 : 1;
  }
  return offset <= position ? offset : start;
}

// The numeric keypad's decimal key, which keyboard layouts give "." or ",".
bool IsKeypadDecimalKey(const QKeyEvent& key) {
  return (key.modifiers() & Qt::KeypadModifier) &&
         (key.text() == QLatin1String(".") || key.text() == QLatin1String(","));
}

// Disconnects a command of QLineEdit's standard menu from the field's slot,
// which Qt connects by member pointer or, in some versions, by name; whether
// it was connected to it.
bool Disconnect(QAction& command, QLineEdit& field, void (QLineEdit::*slot)(), const char* slot_name) {
  return QObject::disconnect(&command, &QAction::triggered, &field, slot) ||
         QObject::disconnect(&command, SIGNAL(triggered()), &field, slot_name);
}

}  // namespace

TypingLimit::TypingLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State TypingLimit::validate(QString& text, int& cursor) const {
  if (text.size() <= limit_) return Acceptable;
  // A user change replaces before_[start, end) with the inserted text and
  // leaves the cursor right after the insertion, so everything after the
  // cursor is the untouched tail of before_. Undo and Redo, which may leave
  // the cursor anywhere, never come here: they run without the limit
  // (WithoutTypingLimit).
  const qsizetype tail = text.size() - cursor;
  const qsizetype end = before_.size() - tail;
  const qsizetype start =
      std::max(std::min({CommonPrefixLength(before_, text), qsizetype{cursor}, end}), qsizetype{0});
  const qsizetype inserted = cursor - start;
  if (inserted == 0) return Acceptable;  // only deleted: never refused
  // The insertion keeps the characters that fit whole, from its start.
  const qsizetype kept_end = CharacterStartAtOrBefore(text, cursor - (text.size() - limit_));
  // With no room at all the keystroke or paste is refused; otherwise the
  // part that fits goes in as an insertion of its own (see the class).
  if (kept_end > start) cut_insertion_ = text.mid(start, kept_end - start);
  return Invalid;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &TEdit::TextChanged);
  FollowColourScheme(*this, [this] { KeepTextReadable(); });
  KeepSelectedTextReadable(*this);
}

int TEdit::typingLimit() const { return typing_limit_ != nullptr ? typing_limit_->Limit() : 0; }

void TEdit::setTypingLimit(int limit) {
  delete typing_limit_;
  typing_limit_ = nullptr;
  if (limit > 0) {
    typing_limit_ = new TypingLimit(limit, this);
    typing_limit_->Remember(text());
    connect(this, &QLineEdit::textChanged, typing_limit_, &TypingLimit::Remember);
  }
  setValidator(typing_limit_);
}

template <class Change>
void TEdit::WithoutTypingLimit(Change change) {
  // QLineEdit validates every change, but takes back a refused one only
  // when it is an insertion; a refused write, Undo or Redo would stay in the
  // field and leave QLineEdit refusing nothing more. These run unlimited.
  setValidator(nullptr);
  change();
  setValidator(typing_limit_);
}

template <class Change>
void TEdit::WithCutInsertions(Change change) {
  if (typing_limit_ != nullptr) typing_limit_->TakeCutInsertion();
  change();
  const QString cut = typing_limit_ != nullptr ? typing_limit_->TakeCutInsertion() : QString();
  // In place of the selection and at the caret that the refusal restored.
  if (!cut.isEmpty()) insert(cut);
}

void TEdit::InsertWithinLimit(const QString& text) {
  WithCutInsertions([&] { insert(text); });
}

void TEdit::PasteWithinLimit() {
  WithCutInsertions([this] { paste(); });
}

void TEdit::WriteText(const QString& text) {
  holds_written_text_ = true;
  // Each change of the text is a burst of events to a screen reader, which
  // a write that changes nothing would send for nothing.
  if (text != this->text()) {
    writing_ = true;
    WithoutTypingLimit([&] { setText(text); });
    writing_ = false;
  }
  // A written text shows from its start, so that a result longer than the
  // field shows its leading digits.
  if (cursorPosition() != 0) setCursorPosition(0);
}

void TEdit::TextChanged() {
  if (writing_) return;
  holds_written_text_ = false;
  emit Edited();
}

// Undo and redo bring back a text the field held before, such as a result
// longer than the typing limit; the limit then holds for what is typed next.
void TEdit::UndoEdit() {
  WithoutTypingLimit([this] { undo(); });
}
void TEdit::RedoEdit() {
  WithoutTypingLimit([this] { redo(); });
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    WithoutTypingLimit([&] { QLineEdit::keyPressEvent(event); });
    return;
  }
  if (IsKeypadDecimalKey(*event)) {
    // The key types the decimal mark numbers are read with, so that it
    // enters decimals whichever mark the keyboard layout gives it.
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(),
                    QString(QChar::fromLatin1(decimal_mark_)), event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&typed);
    event->setAccepted(typed.isAccepted());
    return;
  }
  WithCutInsertions([&] { QLineEdit::keyPressEvent(event); });
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection.
  WithCutInsertions([&] { QLineEdit::mouseReleaseEvent(event); });
}

void TEdit::dropEvent(QDropEvent* event) {
  WithCutInsertions([&] { QLineEdit::dropEvent(event); });
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  WithCutInsertions([&] { QLineEdit::inputMethodEvent(event); });
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The field's standard menu, as QLineEdit shows it, with its Undo, Redo
  // and Paste routed as the keys are.
  QMenu* menu = createStandardContextMenu();
  for (QAction* command : menu->actions()) {
    if (Disconnect(*command, *this, &QLineEdit::undo, SLOT(undo()))) {
      connect(command, &QAction::triggered, this, Guarded(this, &TEdit::UndoEdit));
    } else if (Disconnect(*command, *this, &QLineEdit::redo, SLOT(redo()))) {
      connect(command, &QAction::triggered, this, Guarded(this, &TEdit::RedoEdit));
    } else if (Disconnect(*command, *this, &QLineEdit::paste, SLOT(paste()))) {
      connect(command, &QAction::triggered, this, Guarded(this, &TEdit::PasteWithinLimit));
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
  // The field finishes its own handling of the release before the
  // conversion runs, whatever the conversion then does.
  QLineEdit::keyReleaseEvent(event);
  // A held key's repeats come as marked releases, or as presses alone
  // (windows/platform/held_key.h): the unmarked release is the key let go.
  if (!event->isAutoRepeat()) emit KeyUp();
}

bool TEdit::ShowsWholeText() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  // QLineEdit scrolls once the text and the one-pixel cursor overflow.
  return fontMetrics().horizontalAdvance(text()) + 1 <= contents.width() - 2 * kTextMargin;
}

bool TEdit::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
      ShowWholeTextTip(static_cast<QHelpEvent&>(*event));
      return true;
    case QEvent::ContextMenu:
      // QWidget drops a disabled widget's context menu event, and a
      // read-only field's standard menu copies only a selection: the field
      // takes the event first.
      if (isEnabled() && !isReadOnly()) break;
      ShowCopyMenu(static_cast<const QContextMenuEvent&>(*event));
      return true;
    default:
      break;
  }
  return QLineEdit::event(event);
}

void TEdit::ShowWholeTextTip(QHelpEvent& event) {
  if (ShowsWholeText()) {
    QToolTip::hideText();
    event.ignore();
    return;
  }
  QToolTip::showText(event.globalPos(), text(), this, rect());
}

void TEdit::ShowCopyMenu(const QContextMenuEvent& event) {
  // A child of the window rather than of the field, which is disabled.
  auto* menu = new QMenu(window());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QStringLiteral("&Copy"));
  copy->setEnabled(!text().isEmpty());
  connect(copy, &QAction::triggered, this, Guarded(this, &TEdit::CopyWholeText));
  menu->popup(event.globalPos());
}

void TEdit::CopyWholeText() {
  QGuiApplication::clipboard()->setText(hasSelectedText() ? selectedText() : text());
}

void TEdit::UseTooltipColours() {
  tooltip_colours_ = true;
  KeepTextReadable();
}

// One rule for every colour of the field, so that no other rule undoes it:
// the text colours come from the scheme, so that they follow a change of it.
void TEdit::KeepTextReadable() {
  const QPalette scheme = QApplication::palette(this);
  const QPalette::ColorRole text_role = tooltip_colours_ ? QPalette::ToolTipText : QPalette::Text;
  QPalette colours = palette();
  bool changed = false;
  const auto set = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour) {
    if (colours.color(group, role) == colour) return;
    colours.setColor(group, role, colour);
    changed = true;
  };
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (tooltip_colours_) set(group, QPalette::Base, scheme.color(group, QPalette::ToolTipBase));
  }
  const QColor active = TextColourOn(colours.color(QPalette::Active, QPalette::Base),
                                     scheme.color(QPalette::Active, text_role));
  set(QPalette::Active, QPalette::Text, active);
  set(QPalette::Inactive, QPalette::Text,
      TextColourOn(colours.color(QPalette::Inactive, QPalette::Base),
                   scheme.color(QPalette::Inactive, text_role)));
  // Disabled text still looks disabled: as close to the scheme's disabled
  // text as reads.
  set(QPalette::Disabled, QPalette::Text,
      ReadableTextColour(colours.color(QPalette::Disabled, QPalette::Base),
                         scheme.color(QPalette::Disabled, QPalette::Text), active));
  if (changed) setPalette(colours);
}

}  // namespace quarnel
