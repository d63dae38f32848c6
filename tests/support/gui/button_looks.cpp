/*
 * Turns a drawn control into pixels a test can judge as the eye sees them. opaqueGrab lays the
 * grab on white, and showsColour and highestContrast then scan that image pixel by pixel.
 */
#include "support/gui/button_looks.h"

#include "core/widgets/colors.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tessivo::test {

QImage opaqueGrab(QWidget* widget)
{
    const QImage drawn = widget->grab().toImage();
    // RGB32 has no alpha, so translucent pixels end up blended with white.
    QImage flat(drawn.size(), QImage::Format_RGB32);
    flat.setDevicePixelRatio(drawn.devicePixelRatio());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(QPoint(0, 0), drawn);
    painter.end();
    return flat;
}

bool showsColour(const QImage& image, int spread)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            // A pixel of (200, 120, 120) spreads 80 and counts as colour; (128, 128, 128) spreads
            // 0.
            if (high - low > spread)
                return true;
        }
    }
    return false;
}

double highestContrast(const QImage& image, const QColor& ground)
{
    // 1.0 is the lowest ratio there is, so an image without pixels gives 1.0.
    double highest = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            highest = std::max(highest, colors::contrastRatio(image.pixelColor(x, y), ground));
    }
    return highest;
}

}  // namespace tessivo::test
