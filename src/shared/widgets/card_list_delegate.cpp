#include "shared/widgets/card_list_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QToolTip>

namespace tessivo {

void CardListDelegate::requestMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    Q_EMIT menuRequested(index, globalPosition);
}

bool CardListDelegate::activate(const QModelIndex& index)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&CardListDelegate::cardActivated)))
        return false;
    Q_EMIT cardActivated(index);
    return true;
}

bool CardListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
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
        if (mouse->button() == Qt::LeftButton && menuButtonAt(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT menuRequested(index, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace tessivo
