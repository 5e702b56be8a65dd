/*
 * Replaces Qt's accessible description of each TEdit with FieldAccessible, one object acting as
 * the widget, text and editable-text interfaces. A factory installed once hands it out for every
 * TEdit. Reads come straight from the field's text, caret and selection, with offsets clamped to 0
 * .. length. Boundary queries go through TextItemAround, and every edit goes through replaceText,
 * so it keeps the typing limit and stays undoable.
 */
#include "windows/accessibility/field_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

#include "windows/accessibility/text_items.h"
#include "windows/fields/edit_field.h"

namespace quarnel {

namespace {

class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(TEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    // A read-only field gets no editable interface, so tools are not offered edits it would
    // ignore.
    if (type == QAccessible::EditableTextInterface && !Field().isReadOnly()) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Field().isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? Field().text() : QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) return QAccessibleWidget::setText(kind, text);
    // Setting the value replaces the whole text, 0 .. length, by the same path as every other
    // edit.
    replaceText(0, Length(), text);
  }

  // The text interface.
  QString text(int start, int end) const override {
    start = Clamped(start);
    // A negative end means the end of the text: text(2, -1) on "12.5" clamps to 2 .. 4 and gives
    // ".5".
    end = end < 0 ? Length() : Clamped(end);
    return start < end ? Field().text().mid(start, end - start) : QString();
  }
  int characterCount() const override { return Length(); }
  int cursorPosition() const override { return Field().cursorPosition(); }
  void setCursorPosition(int position) override { Field().setCursorPosition(Clamped(position)); }
  int selectionCount() const override { return Field().hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is at most one selection; any other index, or no selection, reports 0 .. 0.
    if (index != 0 || !Field().hasSelectedText()) return;
    *start = Field().selectionStart();
    *end = *start + Field().selectionLength();
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Field().deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    start = Clamped(start);
    // When end lies before start the length is negative, which QLineEdit takes as a selection
    // running backwards from start.
    Field().setSelection(start, Clamped(end) - start);
  }
  QString attributes(int offset, int* start, int* end) const override {
    // One run of no attributes over the whole text.
    const bool inside = offset >= 0 && offset <= Length();
    *start = inside ? 0 : -1;
    *end = inside ? Length() : -1;
    return {};
  }
  QRect characterRect(int offset) const override {
    const TEdit& field = Field();
    if (offset < 0 || offset >= Length()) return {};
    // Measured from the caret, whose place the field knows after scrolling.
    const QFontMetrics metrics = field.fontMetrics();
    const QString& text = field.text();
    const QRect caret = field.CaretRect();
    // The caret's centre is shifted by the width of the text between caret and offset: with the
    // caret at 3 and offset 1, x moves left by the advance of characters 1 and 2.
    const int x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(field.cursorPosition()));
    const QRect character(x, caret.top(), metrics.horizontalAdvance(text.mid(offset, 1)), caret.height());
    // The rectangle is moved from field coordinates to screen coordinates by the field's global
    // origin.
    return character.translated(field.mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    TEdit& field = Field();
    const QPoint inside = field.mapFromGlobal(point);
    // Points outside the field give -1.
    return field.rect().contains(inside) ? field.cursorPositionAt(inside) : -1;
  }
  void scrollToSubstring(int start, int end) override {
    // Moving the caret to end and then to start scrolls the end into view first and leaves the
    // caret at start.
    Field().setCursorPosition(Clamped(end));
    Field().setCursorPosition(Clamped(start));
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    return Answer(offset, boundary, ItemPlace::Before, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    return Answer(offset, boundary, ItemPlace::At, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    return Answer(offset, boundary, ItemPlace::After, start, end);
  }

  // The editable text interface, offered while the field is not read-only.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    TEdit& field = Field();
    if (field.isReadOnly()) return;
    start = Clamped(start);
    // An end before start is raised to start, so a reversed range becomes an insertion at start.
    end = std::max(start, Clamped(end));
    // As a paste over a selection: the typing limit holds and Undo undoes it.
    field.setSelection(start, end - start);
    if (text.isEmpty()) {
      // With an empty range and empty text nothing is deleted.
      if (end > start) field.del();
    } else {
      field.InsertWithinLimit(text);
    }
  }

 private:
  // The static_cast holds because only DescribeField, which checks for a TEdit, creates this
  // object.
  TEdit& Field() const { return static_cast<TEdit&>(*widget()); }
  int Length() const { return static_cast<int>(Field().text().size()); }
  int Clamped(int offset) const { return std::clamp(offset, 0, Length()); }

  QString Answer(int offset, QAccessible::TextBoundaryType boundary, ItemPlace place, int* start,
                 int* end) const {
    const TextItem item =
        TextItemAround(Field().text(), offset == -2 ? cursorPosition() : offset, boundary, place);
    *start = item.start;
    *end = item.end;
    return item.text;
  }
};

QAccessibleInterface* DescribeField(const QString& /*class_name*/, QObject* object) {
  auto* field = qobject_cast<TEdit*>(object);
  // Any object that is not a TEdit gets nullptr, which leaves it to Qt's other factories.
  return field != nullptr ? new FieldAccessible(field) : nullptr;
}

}  // namespace

void DescribeFieldsToScreenReaders() {
  // The static initialiser installs the factory once, however often this is called.
  static const bool installed = [] {
    QAccessible::installFactory(DescribeField);
    return true;
  }();
  (void)installed;
}

}  // namespace quarnel
