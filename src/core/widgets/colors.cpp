/*
 * Computes the WCAG contrast ratio of two colours from their relative luminance.
 */
#include "core/widgets/colors.h"

#include <algorithm>
#include <cmath>

namespace tessivo::colors {

namespace {

double relativeLuminance(const QColor& colour)
{
    const auto channel = [](double value) {
        // Undoes the sRGB gamma for each channel, so the luminance is weighted over linear light.
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // The lighter luminance goes on top: white and black give 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace tessivo::colors
