// How well text stands out from its background, measured as the Web Content
// Accessibility Guidelines measure it, and text colours chosen to be read.
#pragma once

#include <QColor>

namespace quarnel {

// The least contrast at which body text counts as readable (guideline 1.4.3).
inline constexpr double kReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker colour's relative
// luminance: 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& first, const QColor& second);

// A text colour on `background` that reads at kReadableContrast at least and
// stays as close to `dimmed` as it can: `dimmed` itself when it reads,
// otherwise the first of the colours from `dimmed` toward `full` that does,
// and `full` when none does.
QColor ReadableTextColour(const QColor& background, const QColor& dimmed, const QColor& full);

// A text colour on `background` that reads at kReadableContrast at least:
// `preferred` when it does, otherwise black or white, whichever stands out
// more (black on the forms' green and silver).
QColor TextColourOn(const QColor& background, const QColor& preferred);

}  // namespace quarnel
