/*
 * Three palette fixes, each run again by FollowColourScheme whenever the scheme or the widget's
 * palette changes: window text on a surface's own background, highlighted text on the selection
 * colour, and the tooltips' palette. Each fix takes the wanted text colour from the application's
 * palette for the widget, which is the scheme, and the background from the colours in use. Each
 * writes a palette only when a colour differs, because the write raises a palette change that runs
 * the fix again.
 */
#include "windows/readable_colours/readable_text.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "windows/readable_colours/readable_colours.h"
#include "windows/readable_colours/scheme_follower.h"

namespace quarnel {

namespace {

void MakeTextReadable(QWidget& surface) {
  // This is the scheme's palette for this kind of widget, untouched by the colours the form set on
  // the widget itself.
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
  // Returning when all three colours already match ends the round that this function's own
  // setPalette starts.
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

void MakeSelectedTextReadable(QWidget& widget) {
  const QPalette scheme = QApplication::palette(&widget);
  QPalette colours = widget.palette();
  bool changed = false;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QColor readable = TextColourOn(colours.color(group, QPalette::Highlight),
                                         scheme.color(group, QPalette::HighlightedText));
    if (colours.color(group, QPalette::HighlightedText) == readable) continue;
    colours.setColor(group, QPalette::HighlightedText, readable);
    changed = true;
  }
  if (changed) widget.setPalette(colours);
}

void MakeToolTipsReadable() {
  QPalette colours = QApplication::palette("QTipLabel");
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor readable = TextColourOn(colours.color(group, QPalette::ToolTipBase),
                                         colours.color(group, QPalette::ToolTipText));
    colours.setColor(group, QPalette::ToolTipText, readable);
  }
  // Comparing first keeps an unchanged palette from being set again.
  if (QToolTip::palette() != colours) QToolTip::setPalette(colours);
}

}  // namespace

void KeepTextReadable(QWidget& surface) {
  FollowColourScheme(surface, [&surface] { MakeTextReadable(surface); });
}

void KeepSelectedTextReadable(QWidget& widget) {
  FollowColourScheme(widget, [&widget] { MakeSelectedTextReadable(widget); });
}

// The tooltip palette is not the window's own; `window` only supplies the palette events that run
// the fix again.
void KeepToolTipsReadable(QWidget& window) { FollowColourScheme(window, MakeToolTipsReadable); }

}  // namespace quarnel
