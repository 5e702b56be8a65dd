#include "windows/edit_field.h"

#include <QKeyEvent>
#include <algorithm>

namespace quarnel {

namespace {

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

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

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

}  // namespace quarnel
