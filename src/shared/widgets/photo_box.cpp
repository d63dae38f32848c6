/*
 * Paints a fixed-size framed box holding either a photo read from a file or a placeholder icon
 * with optional text. It emits clicked on a mouse release inside it, or on Enter, Return or Space.
 * setImageFile decodes the file once, sized to the area inside the border at the widget's pixel
 * ratio, and keeps it as a pixmap that paintEvent only draws. Painting goes fill, then photo or
 * placeholder, then border, so the border lies over the photo's edge.
 */
#include "shared/widgets/photo_box.h"

#include "core/widgets/colors.h"
#include "shared/widgets/cover_image.h"

#include "core/widgets/icons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tessivo {

namespace {

constexpr int kPlaceholderTextPixels = 12;
constexpr int kPlaceholderGap = 4;

QPixmap coverPixmap(const QString& path, QSize size, qreal ratio)
{
    // Read at device pixels, then tagged with the ratio so it draws at logical size: a 96×96 inner
    // area at ratio 2 reads a 192×192 image.
    const QImage image = readCoverImage(path, size * ratio);
    if (image.isNull())
        return {};
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(ratio);
    return result;
}

QFont placeholderFont()
{
    QFont font;
    font.setPixelSize(kPlaceholderTextPixels);
    return font;
}

}  // namespace

PhotoBox::PhotoBox(const Frame& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setFixedSize(frame.size);
}

QRect PhotoBox::innerRect() const
{
    // For example, a 100×100 frame with border 2 gives QRect(2, 2, 96, 96).
    const int inset = m_frame.borderWidth;
    return QRect(QPoint(0, 0), m_frame.size).adjusted(inset, inset, -inset, -inset);
}

void PhotoBox::setImageFile(const QString& path)
{
    // Skips the decode when the path is unchanged; the pixmap keeps the pixel ratio current at the
    // call that read it.
    if (path == m_path)
        return;
    m_path = path;
    m_photo = path.isEmpty() ? QPixmap() : coverPixmap(path, innerRect().size(), devicePixelRatioF());
    update();
}

void PhotoBox::setPlaceholder(const QString& iconName, int iconSize, const QString& text)
{
    m_iconName = iconName;
    m_iconSize = iconSize;
    m_placeholderText = text;
    update();
}

void PhotoBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(QPointF(0, 0), QSizeF(m_frame.size));
    // Clamped at 0 so a border wider than the radius gives square inner corners, not a negative
    // radius; radius 8 with border 2 gives 6.
    const qreal innerRadius = qMax(0, m_frame.radius - m_frame.borderWidth);

    QPainterPath outerPath;
    outerPath.addRoundedRect(outer, m_frame.radius, m_frame.radius);
    painter.fillPath(outerPath, m_frame.fill);

    if (!m_photo.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(innerRect()), innerRadius, innerRadius);
        painter.save();
        painter.setClipPath(clip);
        painter.drawPixmap(innerRect().topLeft(), m_photo);
        painter.restore();
    } else {
        paintPlaceholder(painter);
    }

    if (m_frame.borderWidth > 0) {
        // The pen straddles its path, so the rect and radius are pulled in by half the width to
        // keep the whole border inside the widget; width 2 gives an inset of 1 and a radius of 7.
        const qreal half = m_frame.borderWidth / 2.0;
        QPen pen(m_frame.border, m_frame.borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outer.adjusted(half, half, -half, -half), m_frame.radius - half,
                                m_frame.radius - half);
    }
}

void PhotoBox::paintPlaceholder(QPainter& painter) const
{
    // With no icon name the placeholder draws nothing, text included.
    if (m_iconName.isEmpty())
        return;
    const QPixmap icon = icons::pixmap(m_iconName, colors::kGrey, m_iconSize);
    const QFont font = placeholderFont();
    const int textHeight = m_placeholderText.isEmpty() ? 0 : QFontMetrics(font).height();
    const int total = m_iconSize + (textHeight > 0 ? kPlaceholderGap + textHeight : 0);
    const QRect inner = innerRect();
    // Icon, gap and text are centred as one block. An icon of 32 with a 15-pixel text line is 32 +
    // 4 + 15 = 51 high, so in a 96-high area starting at 2 it starts at 2 + 22 = 24.
    const int top = inner.top() + (inner.height() - total) / 2;
    painter.drawPixmap(inner.left() + (inner.width() - m_iconSize) / 2, top, icon);
    if (textHeight > 0) {
        painter.setFont(font);
        painter.setPen(colors::kGrey);
        painter.drawText(QRect(inner.left(), top + m_iconSize + kPlaceholderGap, inner.width(), textHeight),
                         Qt::AlignCenter, m_placeholderText);
    }
}

void PhotoBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Emits only if the release lands inside the box, so pressing and dragging out cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void PhotoBox::keyPressEvent(QKeyEvent* event)
{
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Any modifier other than the keypad one lets the key through; the keypad's Enter carries
    // KeypadModifier and still clicks.
    if (press && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        // A held key is accepted but clicks only once, not at each repeat.
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tessivo
