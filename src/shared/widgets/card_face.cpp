/*
 * Painting helpers for card delegates: the card body with its shadow, the avatar, the card's place
 * inside its item, and list setup. CardPhotoCache turns photo files into round thumbnails at
 * device-pixel size, keyed by path in a QCache.
 */
#include "shared/widgets/card_face.h"

#include "core/widgets/icons.h"
#include "shared/widgets/cover_image.h"
#include "shared/widgets/item_view_keys.h"

#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QPainterPath>

namespace tessivo {

namespace card_face {

void paint(QPainter& painter, const QRect& card)
{
    constexpr int r = kRadius;
    // Two bottom shadow lines, darker then fainter, and one faint line down each side below the
    // top corners; the white fills then cover all but the four corner squares.
    painter.fillRect(QRect(card.left() + r, card.bottom() + 1, card.width() - 2 * r, 1), QColor(0, 0, 0, 40));
    painter.fillRect(QRect(card.left() + r, card.bottom() + 2, card.width() - 2 * r, 1), QColor(0, 0, 0, 16));
    painter.fillRect(QRect(card.left() - 1, card.top() + r, 1, card.height() - r), QColor(0, 0, 0, 14));
    painter.fillRect(QRect(card.right() + 1, card.top() + r, 1, card.height() - r), QColor(0, 0, 0, 14));
    painter.fillRect(card.adjusted(r, 0, -r, 0), Qt::white);
    painter.fillRect(card.adjusted(0, r, 0, -r), Qt::white);
    painter.setPen(Qt::NoPen);
    // Each corner is a circle of diameter 2r set in the card's corner, the bottom two over a
    // shadow copy one pixel lower; with r 4 on a card from x 0 to 99, the right circles start at x
    // 92.
    for (const QPoint corner : {card.topLeft(), QPoint(card.right() - 2 * r + 1, card.top()),
                                QPoint(card.left(), card.bottom() - 2 * r + 1),
                                QPoint(card.right() - 2 * r + 1, card.bottom() - 2 * r + 1)}) {
        const QRectF round(corner, QSizeF(2 * r, 2 * r));
        if (corner.y() > card.top()) {
            painter.setBrush(QColor(0, 0, 0, 40));
            painter.drawEllipse(round.translated(0, 1));
        }
        painter.setBrush(Qt::white);
        painter.drawEllipse(round);
    }
}

QFont pixelFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QRect cardRect(const QRect& itemRect, int height)
{
    // Insets the card by the shadow width on both sides: an item 300 wide at x 0 gives a card from
    // x 2, 296 wide, at the item's top.
    return QRect(itemRect.left() + kShadow, itemRect.top(), itemRect.width() - 2 * kShadow, height);
}

QRect menuButtonRect(const QRect& card)
{
    // For a card whose right edge is at x 297, the button spans x 250 to 289, 8 pixels in from the
    // edge rather than the full 16 of the padding.
    return QRect(card.right() - kPadding - kMenuButtonSize + 1 + 8, card.center().y() - kMenuButtonSize / 2,
                 kMenuButtonSize, kMenuButtonSize);
}

void paintAvatar(QPainter& painter, const QRect& circle, const QPixmap& thumbnail, const AvatarLook& look)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawEllipse(circle);
    if (!thumbnail.isNull())
        painter.drawPixmap(circle.topLeft() + QPoint(1, 1), thumbnail);
    else
        painter.drawPixmap(circle.left() + circle.width() / 4, circle.top() + circle.height() / 4,
                           icons::pixmap(QStringLiteral("person"), look.icon, circle.width() / 2));
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(circle).adjusted(0.5, 0.5, -0.5, -0.5));
}

void setUpList(QListView* view)
{
    // Every card has the same height, so the view never measures rows one by one.
    view->setUniformItemSizes(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalScrollBar()->setSingleStep(24);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    new ItemViewKeys(view, ItemViewKeys::Items::Cards);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    view->viewport()->setAutoFillBackground(false);
}

}  // namespace card_face

CardPhotoCache::CardPhotoCache(int size, qreal devicePixelRatio)
    : m_size(size), m_ratio(devicePixelRatio), m_cache(4000)
{
}

QPixmap CardPhotoCache::thumbnail(const QString& absolutePath)
{
    if (absolutePath.isEmpty())
        return {};
    if (const QPixmap* cached = m_cache.object(absolutePath))
        return *cached;

    const int inner = m_size - 2;  // inside the 1-pixel frame
    // Sized in device pixels: at ratio 2 a card photo of size 48 is decoded at 92 by 92.
    const QSize target = QSize(inner, inner) * m_ratio;
    QPixmap result;
    const QImage image = readCoverImage(absolutePath, target);
    if (!image.isNull()) {
        QPixmap round(target);
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addEllipse(QRectF(QPointF(0, 0), QSizeF(target)));
        painter.setClipPath(clip);
        painter.drawImage(QRect(QPoint(0, 0), target), image);
        painter.end();
        // Setting the ratio back makes the pixmap paint at its logical size, 46 pixels in that
        // example.
        round.setDevicePixelRatio(m_ratio);
        result = round;
    }
    // A failed decode is kept too (as a null pixmap), so a broken file is read only once.
    m_cache.insert(absolutePath, new QPixmap(result));
    return result;
}

}  // namespace tessivo
