#include "windows/forms/form_fonts.h"

#include <QFont>
#include <QWidget>
#include <cmath>

namespace quarnel {

namespace {

constexpr double kDesignPixelsPerInch = 96;
constexpr double kPointsPerInch = 72;

void SetPixelSize(QWidget& widget) {
  QFont font = widget.font();
  font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * kDesignPixelsPerInch / kPointsPerInch)));
  widget.setFont(font);
}

}  // namespace

void SubstituteMissingFormFamily() {
  static const bool substituted = [] {
    // Fonts with Arial's widths come closest to the design, so that every
    // caption fits the space the form leaves it.
    QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                                 "Nimbus Sans", "Sans Serif"});
    return true;
  }();
  (void)substituted;
}

void UseFormFonts(QWidget& form) {
  SubstituteMissingFormFamily();
  QList<QWidget*> components = form.findChildren<QWidget*>();
  components.prepend(&form);
  for (QWidget* component : components) {
    if (component->testAttribute(Qt::WA_SetFont)) SetPixelSize(*component);
  }
}

}  // namespace quarnel
