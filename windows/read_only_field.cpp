/*
 * Installs, once, an accessibility factory that Qt consults when it makes the accessible interface
 * of an object. For a read-only TEdit the factory answers with its own interface. That interface
 * reports read-only, selectable text rather than editable text, and serves the field's text
 * through the text interface, with no caret and no selection. Every other object gets null, which
 * leaves it to Qt's own interfaces.
 */
#include "windows/read_only_field.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "windows/edit_field.h"

namespace quarnel {

namespace {

class ReadOnlyFieldAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReadOnlyFieldAccessible(TEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  // Only the text interface is answered here, as this object's own base; every other interface
  // type is left to the widget's answer.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Starting from the widget's state keeps focus, visibility and the like as for any widget; only
  // the three flags about editing change.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
  }

  // Only the value is the field's text; the name and description come from the widget.
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? Field().text() : QAccessibleWidget::text(kind);
  }

  // The text interface: the whole text, no caret and no selection, since
  // the field takes neither.
  QString text(int start, int end) const override { return Field().text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Field().text().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  int selectionCount() const override { return 0; }
  // Any index reads as an empty selection at 0.
  void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  // No attributes: the run they apply to is empty, from the offset to itself.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}

 private:
  // The cast holds because ReadOnlyField makes this interface for a TEdit only.
  const TEdit& Field() const { return static_cast<const TEdit&>(*widget()); }
};

// A null answer lets Qt fall back to other factories and its own interface.
QAccessibleInterface* ReadOnlyField(const QString& /*class_name*/, QObject* object) {
  auto* field = qobject_cast<TEdit*>(object);
  return field != nullptr && field->isReadOnly() ? new ReadOnlyFieldAccessible(field) : nullptr;
}

}  // namespace

void DescribeReadOnlyFieldsAsReadOnly() {
  // The function-local static runs the lambda once, so repeated calls never add the factory twice.
  static const bool installed = [] {
    QAccessible::installFactory(ReadOnlyField);
    return true;
  }();
  (void)installed;
}

}  // namespace quarnel
