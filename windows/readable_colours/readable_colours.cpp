#include "windows/readable_colours/readable_colours.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

namespace {

double LinearChannel(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  return 0.2126 * LinearChannel(colour.redF()) + 0.7152 * LinearChannel(colour.greenF()) +
         0.0722 * LinearChannel(colour.blueF());
}

int Mix(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableTextColour(const QColor& background, const QColor& dimmed, const QColor& full) {
  // Fine enough that no 8-bit channel skips a level on the way.
  constexpr int kSteps = 255;
  for (int step = 0; step <= kSteps; ++step) {
    const QColor mixed(Mix(dimmed.red(), full.red(), step, kSteps),
                       Mix(dimmed.green(), full.green(), step, kSteps),
                       Mix(dimmed.blue(), full.blue(), step, kSteps));
    if (ContrastRatio(mixed, background) >= kReadableContrast) return mixed;
  }
  return full;
}

QColor TextColourOn(const QColor& background, const QColor& preferred) {
  if (ContrastRatio(preferred, background) >= kReadableContrast) return preferred;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

}  // namespace quarnel
