// The application's style with the changes the main window's form needs.
#pragma once

#include <QProxyStyle>

namespace quarnel {

// Set on the group boxes, the panel behind them, the edit fields and the
// menu bar of a form:
//  - a group box is drawn as an etched frame only, its inside on its parent's
//    colour like the opaque labels in it (some styles tint the inside); its
//    caption stands on the frame's top edge, indented, and the frame line is
//    broken behind it;
//  - an edit field has a sunken border two pixels wide, dark above and left,
//    light below and right;
//  - a raised panel with a line width of 2 is drawn as a single-line border
//    in the text colour around a raised bevel one pixel wide;
//  - Alt pressed and released on its own leaves the focus where it is,
//    because the unit field that holds it converts on that release as on any
//    other; the menu commands keep their access keys (Alt+E, Alt+A).
class TFormStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override;
};

}  // namespace quarnel
