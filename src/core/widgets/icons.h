#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tessivo::icons {

// Icons come from the Material Icons font, drawn by ligature name ("school", "people", ...).
QFont font(int pixelSize);
QPixmap pixmap(const QString& name, const QColor& color, int pixelSize);
QIcon icon(const QString& name, const QColor& color, int pixelSize = 24);
// Whether the icon font is installed (the icons draw as their names otherwise).
bool fontAvailable();

}  // namespace tessivo::icons
