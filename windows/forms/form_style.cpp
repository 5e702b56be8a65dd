/*
 * Gives the form its look by overriding a proxy style: each override handles its own case and
 * passes every other element, control, metric or hint to the wrapped style. Group boxes go through
 * two overrides together: subControlRect lays out frame, caption and contents from the font's
 * height, and drawComplexControl paints the frame clipped around the caption, then the caption
 * text. Edit fields are filled with the base colour and get a two-ring sunken border, whose width
 * pixelMetric reports so the text sits inside it.
 */
#include "windows/forms/form_style.h"

#include <qdrawutil.h>

#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

namespace quarnel {

namespace {

// Where a group box's caption starts, right of the frame's left edge.
constexpr int kCaptionIndent = 8;
// The gap in the frame line on either side of the caption.
constexpr int kCaptionGap = 2;
// The width of an edit field's sunken border and of a group box's etched frame.
constexpr int kFieldBorderWidth = 2;
// Used only to inset the group box contents on the left, right and bottom, so children stay inside
// the etched line.
constexpr int kEtchedFrameWidth = 2;

// An edit field's sunken border: two rings one pixel wide, the outer dark
// above and left and light below and right, the inner in the shadow and
// midlight colours. Drawn as rectangles so that, like the group boxes and
// panels, it scales with the display (two device pixels a ring at 2x).
void DrawSunkenFieldBorder(QPainter& painter, const QRect& rect, const QPalette& palette) {
  const int x = rect.x();
  const int y = rect.y();
  const int w = rect.width();
  const int h = rect.height();
  // Both rings need two pixels on every side; a smaller rect would give negative widths, so
  // nothing is drawn. At w = 4 the inner top row is one pixel wide.
  if (w < 4 || h < 4) return;
  // Outer ring: the dark top and left edges stop one pixel short, so the light bottom and right
  // edges drawn after them own the bottom-left and top-right corners.
  painter.fillRect(QRect(x, y, w - 1, 1), palette.dark());
  painter.fillRect(QRect(x, y, 1, h - 1), palette.dark());
  painter.fillRect(QRect(x, y + h - 1, w, 1), palette.light());
  painter.fillRect(QRect(x + w - 1, y, 1, h), palette.light());
  // Inner ring, one pixel in, with the same corner rule: shadow above and left, midlight below and
  // right.
  painter.fillRect(QRect(x + 1, y + 1, w - 3, 1), palette.shadow());
  painter.fillRect(QRect(x + 1, y + 1, 1, h - 3), palette.shadow());
  painter.fillRect(QRect(x + 1, y + h - 2, w - 2, 1), palette.midlight());
  painter.fillRect(QRect(x + w - 2, y + 1, 1, h - 2), palette.midlight());
}

// Only a raised QFrame::Panel with a line width of 2 qualifies; any other shape, width or a sunken
// panel keeps the base style's drawing.
bool IsBorderedPanel(const QStyleOption& option) {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
  return frame != nullptr && frame->frameShape == QFrame::Panel && frame->lineWidth == 2 &&
         (frame->state & QStyle::State_Raised);
}

}  // namespace

void TFormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  switch (element) {
    case PE_FrameGroupBox:
      // A sunken one-pixel line over a light one gives the etched look; the break behind the
      // caption comes from the clip drawComplexControl sets.
      qDrawShadeRect(painter, option->rect, option->palette, /*sunken=*/true);
      return;
    case PE_PanelLineEdit: {
      painter->fillRect(option->rect, option->palette.base());
      const auto* field = qstyleoption_cast<const QStyleOptionFrame*>(option);
      // Re-enters this override to reach the PE_FrameLineEdit case; a field whose option carries
      // no line width is filled but gets no border.
      if (field != nullptr && field->lineWidth > 0) drawPrimitive(PE_FrameLineEdit, option, painter, widget);
      return;
    }
    case PE_FrameLineEdit:
      DrawSunkenFieldBorder(*painter, option->rect, option->palette);
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void TFormStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == CE_ShapedFrame && IsBorderedPanel(*option)) {
    qDrawPlainRect(painter, option->rect, option->palette.color(QPalette::WindowText), 1);
    // Inset by one pixel so the bevel sits inside the outline, together filling the two-pixel line
    // width: a 100x50 panel gets its bevel at (1,1), 98x48.
    qDrawShadePanel(painter, option->rect.adjusted(1, 1, -1, -1), option->palette, /*sunken=*/false, 1);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TFormStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    return QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  // Computed once and used both for the clip that breaks the frame line and for placing the text.
  const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
  if (box->subControls & SC_GroupBoxFrame) {
    QStyleOptionFrame frame;
    // Copies the shared fields (rect, palette, state, font metrics) from the group box option; the
    // rect is then replaced by the frame's area.
    frame.QStyleOption::operator=(*box);
    frame.features = box->features;
    frame.lineWidth = box->lineWidth;
    frame.midLineWidth = box->midLineWidth;
    frame.rect = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    painter->save();
    // The caption plus two pixels on each side is cut out; an empty caption leaves the line
    // unbroken.
    QRegion outside_caption(box->rect);
    if (!box->text.isEmpty()) outside_caption -= caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0);
    painter->setClipRegion(outside_caption);
    drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
    // Restoring drops the clip before the caption is drawn, which would otherwise be clipped away
    // itself.
    painter->restore();
  }
  if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
    // TextShowMnemonic underlines the access key; the State_Enabled flag lets a disabled box draw
    // its caption in the disabled colour.
    drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                 box->state & State_Enabled, box->text, QPalette::WindowText);
  }
}

QRect TFormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    return QProxyStyle::subControlRect(control, option, part, widget);
  }
  // With a font height of 13, frame_top is 6, so the frame's top line crosses the 13-pixel caption
  // near its middle.
  const int caption_height = box->fontMetrics.height();
  // The frame's top edge runs through the middle of the caption.
  const int frame_top = caption_height / 2;
  switch (part) {
    case SC_GroupBoxFrame:
      return box->rect.adjusted(0, frame_top, 0, 0);
    case SC_GroupBoxLabel:
      return QRect(box->rect.left() + kCaptionIndent, box->rect.top(),
                   box->fontMetrics.horizontalAdvance(box->text), caption_height);
    case SC_GroupBoxContents:
      // Contents start below the full caption height; a 200x100 box with height 13 gives contents
      // at (2,13), 196x85.
      return box->rect.adjusted(kEtchedFrameWidth, caption_height, -kEtchedFrameWidth, -kEtchedFrameWidth);
    default:
      return QProxyStyle::subControlRect(control, option, part, widget);
  }
}

int TFormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // Only line edits get the fixed width, matching the two rings drawn in DrawSunkenFieldBorder;
  // other frames keep the base value.
  if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit*>(widget) != nullptr) {
    return kFieldBorderWidth;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

int TFormStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* data) const {
  // Zero turns the hint off for every menu bar, so a lone Alt press and release does not move
  // focus into the menu.
  if (hint == SH_MenuBar_AltKeyNavigation) return 0;
  return QProxyStyle::styleHint(hint, option, widget, data);
}

}  // namespace quarnel
