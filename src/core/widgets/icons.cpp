/*
 * Draws Material Icons glyphs by name into transparent pixmaps and icons, keeping each drawn
 * pixmap for the life of the program.
 */
#include "core/widgets/icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

namespace tessivo::icons {

namespace {
const QString kFamily = QStringLiteral("Material Icons");
}

QFont font(int pixelSize)
{
    QFont f(kFamily);
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool fontAvailable()
{
    return QFontDatabase::families().contains(kFamily);
}

QPixmap pixmap(const QString& name, const QColor& color, int pixelSize)
{
    // Cached: list rows and cards ask for the same few icons over and over.
    static QHash<QString, QPixmap> cache;
    // Without an application object, the pixmap is drawn at ratio 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The key holds the name, the colour with its alpha, the size and the ratio, so a change in
    // any of them draws a new pixmap; the cache is never emptied.
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(pixelSize) + QLatin1Char('|') + QString::number(ratio);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;

    // The buffer has physical pixels, while the painter below works in the logical pixelSize
    // square because the ratio is set first.
    QPixmap result(QSize(pixelSize, pixelSize) * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    painter.end();
    cache.insert(key, result);
    return result;
}

QIcon icon(const QString& name, const QColor& color, int pixelSize)
{
    return QIcon(pixmap(name, color, pixelSize));
}

}  // namespace tessivo::icons
