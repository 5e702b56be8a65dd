/*
 * Keeps widget text readable by rebuilding each widget's palette from the application's colour
 * scheme. KeepTextReadable and UseTooltipColours each pass FollowColourScheme a lambda that reruns
 * a private palette builder on their widget. MakeTextReadable sets only WindowText, measured
 * against the widget's own Window colours. ShowInTooltipColours sets Base and Text from the
 * scheme's tooltip roles. Both take preferred colours from QApplication::palette, so text colours
 * they write are never read back as preferences, and both skip setPalette when nothing differs.
 */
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
  // When all three groups already hold the computed colours, the widget is left untouched, so a
  // repeated run makes no palette call.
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

void ShowInTooltipColours(QWidget& field) {
  const QPalette scheme = QApplication::palette(&field);
  QPalette colours = field.palette();
  bool changed = false;
  const auto set = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour) {
    // A role that is not yet set on the widget counts as a change even when its colour already
    // matches, so the widget always ends up with explicit values.
    changed = changed || !colours.isBrushSet(group, role) || colours.color(group, role) != colour;
    colours.setColor(group, role, colour);
  };
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    set(group, QPalette::Base, scheme.color(group, QPalette::ToolTipBase));
  }
  // The active text is computed first because the disabled text is passed it as a third argument;
  // the disabled preference is the scheme's disabled Text, not ToolTipText.
  const QColor active = TextColourOn(scheme.color(QPalette::Active, QPalette::ToolTipBase),
                                     scheme.color(QPalette::Active, QPalette::ToolTipText));
  set(QPalette::Active, QPalette::Text, active);
  set(QPalette::Inactive, QPalette::Text,
      TextColourOn(scheme.color(QPalette::Inactive, QPalette::ToolTipBase),
                   scheme.color(QPalette::Inactive, QPalette::ToolTipText)));
  set(QPalette::Disabled, QPalette::Text,
      ReadableTextColour(scheme.color(QPalette::Disabled, QPalette::ToolTipBase),
                         scheme.color(QPalette::Disabled, QPalette::Text), active));
  if (changed) field.setPalette(colours);
}

}  // namespace

void UseTooltipColours(QWidget& field) {
  FollowColourScheme(field, [&field] { ShowInTooltipColours(field); });
}

void KeepTextReadable(QWidget& surface) {
  FollowColourScheme(surface, [&surface] { MakeTextReadable(surface); });
}

}  // namespace quarnel
