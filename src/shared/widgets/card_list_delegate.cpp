/*
 * Lays out fixed-height cards for list views and turns clicks on their menu button into signals.
 * When built with a card height, cardAt and menuButtonAt derive the card and its button from each
 * item's rectangle through card_face, and sizeHint reserves that height plus the gap below. A
 * left-button release over the button emits menuRequested, and a tooltip over it names its key;
 * every other event goes to the base delegate. requestMenu and activate let keyboard handlers
 * reach the same signals.
 */
#include "shared/widgets/card_list_delegate.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/card_face.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tessivo {

CardListDelegate::CardListDelegate(int cardHeight, int gapBelow, QObject* parent)
    : QStyledItemDelegate(parent), m_cardHeight(cardHeight), m_gapBelow(gapBelow)
{
}

QRect CardListDelegate::cardAt(const QRect& itemRect) const
{
    // A height of zero or less means the subclass lays out its cards, so the whole item rectangle
    // stands for the card.
    return m_cardHeight > 0 ? card_face::cardRect(itemRect, m_cardHeight) : itemRect;
}

QRect CardListDelegate::menuButtonAt(const QRect& itemRect) const
{
    // Without a card height this version gives a null rectangle, which contains no point, so
    // helpEvent and editorEvent then pass every event on.
    return m_cardHeight > 0 ? card_face::menuButtonRect(cardAt(itemRect)) : QRect();
}

QSize CardListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_cardHeight <= 0)
        return QStyledItemDelegate::sizeHint(option, index);
    // No width of its own: a list gives each card the viewport's width, now and after every
    // resize. A width taken from the view would be kept by the view's cache of uniform sizes
    // and leave the cards wider than a window made narrower.
    return QSize(0, m_cardHeight + m_gapBelow);
}

void CardListDelegate::paintMenuButton(QPainter* painter, const QRect& menuButton, int iconSize)
{
    const QPixmap dots = icons::pixmap(QStringLiteral("more_vert"), colors::kGrey, iconSize);
    // Centres the icon in the button: for a 40-wide button and a 24-pixel icon the pixmap starts 8
    // pixels in from the left.
    painter->drawPixmap(menuButton.left() + (menuButton.width() - iconSize) / 2,
                        menuButton.top() + (menuButton.height() - iconSize) / 2, dots);
}

void CardListDelegate::requestMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    Q_EMIT menuRequested(index, globalPosition);
}

bool CardListDelegate::activate(const QModelIndex& index)
{
    // With no slot connected, false tells the caller that nothing acts on the card.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CardListDelegate::cardActivated)))
        return false;
    Q_EMIT cardActivated(index);
    return true;
}

bool CardListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // Only a tooltip over the menu button is answered here; returning true keeps the base delegate
    // from showing one of its own.
    if (event->type() == QEvent::ToolTip && menuButtonAt(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("More (Menu key)"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool CardListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The click counts on release, inside the button as laid out for this item's rectangle;
        // true marks it handled, so the base delegate never sees it.
        if (mouse->button() == Qt::LeftButton && menuButtonAt(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT menuRequested(index, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace tessivo
