#include "windows/edit_field.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <algorithm>

#include "windows/handler_guard.h"
#include "windows/readable_colours.h"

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

}  // namespace

TypingLimit::TypingLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State TypingLimit::validate(QString& text, int& cursor) const {
  if (text.size() <= limit_) return Acceptable;
  // A user change replaces before_[start, end) with the inserted text and
  // leaves the cursor right after the insertion, so everything after the
  // cursor is the untouched tail of before_.
  const qsizetype tail = text.size() - cursor;
  const qsizetype end = before_.size() - tail;
  const qsizetype start = std::min({CommonPrefixLength(before_, text), qsizetype{cursor}, end});
  const qsizetype inserted = cursor - start;
  if (inserted == 0) return Acceptable;  // only deleted: never refused
  const qsizetype excess = text.size() - limit_;
  if (excess >= inserted) return Invalid;  // no room at all: the keystroke or paste is refused
  text.remove(cursor - excess, excess);    // the end of the insertion that does not fit
  cursor -= static_cast<int>(excess);
  return Acceptable;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { KeepDisabledTextReadable(); }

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

void TEdit::WriteText(const QString& text) {
  // QLineEdit validates setText too; the limit is for the user alone.
  setValidator(nullptr);
  setText(text);
  setValidator(typing_limit_);
  // A written text shows from its start, as edit controls show a new text;
  // a result longer than the field then shows its leading digits.
  setCursorPosition(0);
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
  // The field finishes its own handling of the release before the
  // conversion runs, whatever the conversion then does.
  QLineEdit::keyReleaseEvent(event);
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
      // QWidget drops a disabled widget's context menu event; the field
      // takes it first.
      if (isEnabled()) break;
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

void TEdit::CopyWholeText() { QGuiApplication::clipboard()->setText(text()); }

void TEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) KeepDisabledTextReadable();
}

void TEdit::KeepDisabledTextReadable() {
  QPalette colours = palette();
  const QColor dimmed = colours.color(QPalette::Disabled, QPalette::Text);
  const QColor readable = ReadableTextColour(colours.color(QPalette::Disabled, QPalette::Base), dimmed,
                                             colours.color(QPalette::Active, QPalette::Text));
  // Stops the palette change this causes from changing it again.
  if (readable.rgb() == dimmed.rgb()) return;
  colours.setColor(QPalette::Disabled, QPalette::Text, readable);
  setPalette(colours);
}

}  // namespace quarnel
