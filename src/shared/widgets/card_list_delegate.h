#pragma once

#include <QStyledItemDelegate>

namespace tessivo {

// A delegate that paints one card per row with a menu button on it: a click on that
// button asks for the card's menu through menuRequested. Subclasses paint the card and say
// where it and its button lie. The keyboard (ItemViewKeys) asks through the same signals:
// the Menu key for the menu, Enter for what a click on the card does.
//
// Made with a card height, the delegate lays out cards of that one height itself: each at
// the top of its item with room for its shadow, the menu button at its right end, and the
// gap below it.
class CardListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    CardListDelegate(int cardHeight, int gapBelow, QObject* parent);

    // Where the menu button of the card in `itemRect` lies; a null rectangle for a card
    // without one.
    virtual QRect menuButtonAt(const QRect& itemRect) const;
    // Where the card itself lies inside the item's rectangle (the rest is the gap below it).
    virtual QRect cardAt(const QRect& itemRect) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The three dots of the menu button at `menuButton`.
    static void paintMenuButton(QPainter* painter, const QRect& menuButton, int iconSize = 24);

    void requestMenu(const QModelIndex& index, const QPoint& globalPosition);
    // Runs what a click on the card does. False when a click on the card does nothing.
    bool activate(const QModelIndex& index);

    // The menu button's tooltip names its key.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void menuRequested(const QModelIndex& index, const QPoint& globalPosition);
    // A click on the card away from its buttons, or Enter on the current card.
    void cardActivated(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int m_cardHeight = 0;  // none: the subclass lays its cards out
    int m_gapBelow = 0;
};

}  // namespace tessivo
