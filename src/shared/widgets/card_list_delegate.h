#pragma once

#include <QStyledItemDelegate>

namespace tessivo {

// A delegate that paints one card per row with a menu button on it: a click on that
// button asks for the card's menu through menuRequested. Subclasses paint the card and say
// where its button lies.
class CardListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the menu button of the card in `itemRect` lies.
    virtual QRect menuButtonAt(const QRect& itemRect) const = 0;

Q_SIGNALS:
    void menuRequested(const QModelIndex& index, const QPoint& globalPosition);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace tessivo
