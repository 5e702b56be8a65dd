#include "windows/readable_colours/readable_colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarnel {

namespace {

double LinearChannel(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The linear value of every 8-bit channel level, worked out once: a search
// for a readable colour weighs up to 256 colours, and the windows search for
// a dozen at start-up.
double LinearLevel(int level) {
  static const std::array<double, 256> kLevels = [] {
    std::array<double, 256> levels{};
    for (int i = 0; i < 256; ++i) levels[i] = LinearChannel(QColor(i, i, i).redF());
    return levels;
  }();
  return kLevels[level];
}

double RelativeLuminance(const QColor& colour) {
  return 0.2126 * LinearChannel(colour.redF()) + 0.7152 * LinearChannel(colour.greenF()) +
         0.0722 * LinearChannel(colour.blueF());
}

double RelativeLuminance(int red, int green, int blue) {
  return 0.2126 * LinearLevel(red) + 0.7152 * LinearLevel(green) + 0.0722 * LinearLevel(blue);
}

double ContrastOfLuminances(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int Mix(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  return ContrastOfLuminances(RelativeLuminance(first), RelativeLuminance(second));
}

QColor ReadableTextColour(const QColor& background, const QColor& dimmed, const QColor& full) {
  // Fine enough that no 8-bit channel skips a level on the way.
  constexpr int kSteps = 255;
  const double background_luminance = RelativeLuminance(background);
  for (int step = 0; step <= kSteps; ++step) {
    const int red = Mix(dimmed.red(), full.red(), step, kSteps);
    const int green = Mix(dimmed.green(), full.green(), step, kSteps);
    const int blue = Mix(dimmed.blue(), full.blue(), step, kSteps);
    if (ContrastOfLuminances(RelativeLuminance(red, green, blue), background_luminance) >=
        kReadableContrast) {
      return QColor(red, green, blue);
    }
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
