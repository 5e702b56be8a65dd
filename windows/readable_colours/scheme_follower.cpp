/*
 * Runs a colour fix at once, and again on each palette change of a widget, through an
 * event-filtering child object that is destroyed along with the widget. UseSchemeColour builds one
 * such fix, which copies a scheme colour into the widget's own palette in all three colour groups.
 */
#include "windows/readable_colours/scheme_follower.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <utility>

#include "windows/handlers/handler_guard.h"

namespace quarnel {

namespace {

// Lives as a child of the widget it watches.
class SchemeFollower final : public QObject {
 public:
  SchemeFollower(QWidget& widget, std::function<void()> apply) : QObject(&widget), apply_(std::move(apply)) {
    widget.installEventFilter(this);
    apply_();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
      RunGuarded(apply_);
    }
    // The event still goes on to the widget, because the filter never swallows it.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> apply_;
};

}  // namespace

void FollowColourScheme(QWidget& widget, std::function<void()> apply) {
  new SchemeFollower(widget, std::move(apply));
}

void UseSchemeColour(QWidget& widget, QPalette::ColorRole role, QPalette::ColorRole scheme_role) {
  FollowColourScheme(widget, [&widget, role, scheme_role] {
    const QPalette scheme = QApplication::palette(&widget);
    QPalette colours = widget.palette();
    // A role the widget has not set yet counts as changed, so the first run writes it even when
    // the colours already match.
    bool changed = !colours.isBrushSet(QPalette::Active, role);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      const QColor wanted = scheme.color(group, scheme_role);
      changed = changed || colours.color(group, role) != wanted;
      colours.setColor(group, role, wanted);
    }
    if (changed) widget.setPalette(colours);
  });
}

}  // namespace quarnel
