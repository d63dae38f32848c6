#pragma once

#include <QColor>
#include <QImage>

class QWidget;

namespace tessivo::test {

// The control as drawn, laid on white, so every pixel reads as the eye sees it.
QImage opaqueGrab(QWidget* widget);
// Whether any pixel shows a hue (its channels more than `spread` apart): a greyed control shows none.
bool showsColour(const QImage& image, int spread = 40);
// The highest contrast of any pixel against `ground`.
double highestContrast(const QImage& image, const QColor& ground);

}  // namespace tessivo::test
