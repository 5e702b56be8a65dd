/*
 * Draws group box frames as a sunken shaded outline with no fill, and turns off a lone Alt press
 * moving focus to the menu bar; every other element and hint goes to the base style unchanged.
 */
#include "windows/form_style.h"

#include <qdrawutil.h>

#include <QStyleOption>

namespace quarnel {

void TFormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == PE_FrameGroupBox) {
    // Sunken with no fill brush, so the two shaded lines give an etched look.
    qDrawShadeRect(painter, option->rect, option->palette, /*sunken=*/true);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int TFormStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* data) const {
  // Returning 0 disables this one hint.
  if (hint == SH_MenuBar_AltKeyNavigation) return 0;
  return QProxyStyle::styleHint(hint, option, widget, data);
}

}  // namespace quarnel
