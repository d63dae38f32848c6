/*
 * Sizes and paints the chip in static routines, so list delegates can draw the same chip without a
 * widget; the widget's size hint and paintEvent call those routines with its own text. setText
 * ignores equal text, else asks for a new layout and a repaint.
 */
#include "shared/widgets/info_chip.h"

#include "core/widgets/colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tessivo {

namespace {

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

}  // namespace

InfoChip::InfoChip(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InfoChip::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QFont InfoChip::font()
{
    // Made once: list delegates paint many chips a frame.
    static const QFont chipFont = [] {
        QFont f;
        f.setPixelSize(11);
        f.setWeight(QFont::Medium);
        return f;
    }();
    return chipFont;
}

QSize InfoChip::sizeFor(const QString& text)
{
    // Built once from the shared font, as the font itself is.
    static const QFontMetrics metrics(font());
    // One pixel of border on each side around the padding.
    return QSize(metrics.horizontalAdvance(text) + 2 * (kPaddingX + 1), metrics.height() + 2 * (kPaddingY + 1));
}

int InfoChip::paint(QPainter& painter, QPoint topLeft, const QString& text)
{
    const QSize size = sizeFor(text);
    // Moved in half a pixel and shrunk by one so the 1-pixel border lands on whole pixels inside
    // the size sizeFor gave: a 40x19 chip at (0,0) has its border from (0.5,0.5) to (39.5,18.5).
    const QRectF box(QPointF(topLeft) + QPointF(0.5, 0.5), QSizeF(size) - QSizeF(1, 1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(colors::kPrimary, 0.3), 1));
    painter.setBrush(withAlpha(colors::kPrimary, 0.1));
    painter.drawRoundedRect(box, kRadius, kRadius);
    painter.setFont(font());
    painter.setPen(colors::kPrimary);
    painter.drawText(QRect(topLeft, size), Qt::AlignCenter, text);
    painter.restore();
    // The width lets a caller place the next chip after this one.
    return size.width();
}

QSize InfoChip::sizeHint() const
{
    return sizeFor(m_text);
}

void InfoChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPoint(0, 0), m_text);
}

}  // namespace tessivo
