#include "windows/readable_text.h"

#include <QApplication>
#include <QWidget>

#include "windows/readable_colours.h"
#include "windows/scheme_follower.h"

namespace quarnel {

namespace {

void MakeTextReadable(QWidget& surface) {
  const QPalette scheme = QApplication::palette(&surface);
  QPalette colours = surface.palette();
  const auto readable = [&](QPalette::ColorGroup group) {
    return TextColourOn(colours.color(group, QPalette::Window), scheme.color(group, QPalette::WindowText));
  };
  const QColor active = readable(QPalette::Active);
  const QColor inactive = readable(QPalette::Inactive);
  // Disabled text (the main window's while the error box is open) reads
  // too, and still looks disabled.
  const QColor disabled = ReadableTextColour(colours.color(QPalette::Disabled, QPalette::Window),
                                             scheme.color(QPalette::Disabled, QPalette::WindowText), active);
  if (colours.color(QPalette::Active, QPalette::WindowText) == active &&
      colours.color(QPalette::Inactive, QPalette::WindowText) == inactive &&
      colours.color(QPalette::Disabled, QPalette::WindowText) == disabled) {
    return;
  }
  colours.setColor(QPalette::Active, QPalette::WindowText, active);
  colours.setColor(QPalette::Inactive, QPalette::WindowText, inactive);
  colours.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  surface.setPalette(colours);
}

}  // namespace

void KeepTextReadable(QWidget& surface) {
  FollowColourScheme(surface, [&surface] { MakeTextReadable(surface); });
}

}  // namespace quarnel
