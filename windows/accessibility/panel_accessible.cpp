#include "windows/accessibility/panel_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace quarnel {

namespace {

QAccessibleInterface* DescribePanel(const QString& /*class_name*/, QObject* object) {
  // Only a frame of its own: labels and edit fields are frames too, and Qt
  // describes those.
  auto* panel = qobject_cast<QFrame*>(object);
  if (panel == nullptr || panel->metaObject() != &QFrame::staticMetaObject) return nullptr;
  return new QAccessibleWidget(panel, QAccessible::Pane);
}

}  // namespace

void DescribePanelsToScreenReaders() {
  static const bool installed = [] {
    QAccessible::installFactory(DescribePanel);
    return true;
  }();
  (void)installed;
}

}  // namespace quarnel
