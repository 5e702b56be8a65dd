/*
 * Gives panels and edit fields accessible names taken from nearby labels. A panel takes its
 * caption, and a field joins its container's caption to the label on its row. Both helpers search
 * only the container's direct-child labels, so deeper labels are never used.
 */
#include "windows/accessibility/accessible_names.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

#include "windows/fields/edit_field.h"

namespace quarnel {

namespace {

QList<QLabel*> LabelsIn(const QWidget& container) {
  return container.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

QString BoxCaption(const QWidget& container) {
  if (const auto* box = qobject_cast<const QGroupBox*>(&container)) return box->title();
  const QLabel* heading = nullptr;
  for (const QLabel* label : LabelsIn(container)) {
    // The comparison is strict, so when two labels share the smallest y, the first one found stays
    // the heading.
    if (heading == nullptr || label->y() < heading->y()) heading = label;
  }
  return heading != nullptr ? heading->text() : QString();
}

QString LabelBeside(const TEdit& field) {
  for (const QLabel* label : LabelsIn(*field.parentWidget())) {
    if (label->y() == field.y() && label->x() < field.x()) return label->text();
  }
  return QString();
}

}  // namespace

void NameComponentsAfterTheirLabels(QWidget& form) {
  for (QFrame* panel : form.findChildren<QFrame*>()) {
    if (!LabelsIn(*panel).isEmpty()) panel->setAccessibleName(BoxCaption(*panel));
  }
  for (TEdit* field : form.findChildren<TEdit*>()) {
    QStringList parts{BoxCaption(*field->parentWidget()), LabelBeside(*field)};
    // Dropping empty parts keeps a lone ", " out of the name when either part is missing; with
    // both missing, the name is empty.
    parts.removeAll(QString());
    field->setAccessibleName(parts.join(QStringLiteral(", ")));
  }
}

}  // namespace quarnel
