#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace tessivo::test {

// A 200 x 100 picture: green, red and blue stripes of 50, 100 and 50 pixels. Cropped to
// cover a square, only the red middle shows; stretched or fitted, green or blue shows.
inline bool writeStripedImage(const QString& path, const QColor& middle = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 50, 100, Qt::green);
    painter.fillRect(50, 0, 100, 100, middle);
    painter.fillRect(150, 0, 50, 100, Qt::blue);
    painter.end();
    return image.save(path, "PNG");
}

inline QColor pixelAt(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

inline bool isClose(const QColor& actual, const QColor& expected)
{
    return qAbs(actual.red() - expected.red()) < 40 && qAbs(actual.green() - expected.green()) < 40 &&
           qAbs(actual.blue() - expected.blue()) < 40;
}

}  // namespace tessivo::test
