#include "shared/widgets/icon_tile.h"

#include "core/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tessivo {

namespace {

// A tenth of full opacity, as the tints of the cards have always been given (0.1 of 255, cut).
constexpr int kTintAlpha = 25;

}  // namespace

IconTile::IconTile(int side, int radius, QWidget* parent) : QLabel(parent), m_radius(radius)
{
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
}

void IconTile::showIcon(const QString& name, const QColor& colour, int iconSize)
{
    m_iconName = name;
    m_fill = colour;
    m_fill.setAlpha(kTintAlpha);
    setPixmap(icons::pixmap(name, colour, iconSize));
    update();
}

void IconTile::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(tile, m_fill);
    }
    QLabel::paintEvent(event);
}

}  // namespace tessivo
