// The application's style with the changes the main window's form needs.
#pragma once

#include <QProxyStyle>

namespace quarnel {

// Set on the group boxes and the menu bar of a form:
//  - a group box is drawn as an etched frame only, its inside on its parent's
//    colour like the opaque labels in it (some styles tint the inside);
//  - Alt pressed and released on its own leaves the focus where it is,
//    because the unit field that holds it converts on that release as on any
//    other; the menu commands keep their access keys (Alt+E, Alt+A).
class TFormStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override;
};

}  // namespace quarnel
