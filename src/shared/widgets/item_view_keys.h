#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QAbstractItemView;
class QKeyEvent;
class QTableView;

namespace tessivo {

// The keyboard of a list of cards or of a table: the view is one Tab stop, which Tab and
// Shift+Tab leave; the arrows, Home, End, Page Up and Page Down move the current card or
// row, which shows the focus mark and is kept in view, in the list and in the page around it
// (the list takes these keys even where the item cannot move); Enter asks for its activation,
// the Menu key and Shift+F10 for its menu at the item. Focus coming in by the keyboard makes
// the first card in view current when none is; a rebuild of the model keeps the current
// position.
class ItemViewKeys : public QObject {
    Q_OBJECT
public:
    enum class Items { Cards, Rows };

    // Owned by the view. Cards take their mark's shape and their menu's place from a
    // CardListDelegate and tell it of Enter and of the Menu key too.
    ItemViewKeys(QAbstractItemView* view, Items items);

    // A table as one Tab stop moved by rows.
    static ItemViewKeys* forRows(QTableView* table);

    // Where the mark of `index` is drawn, in the viewport's coordinates.
    QRect markRect(const QModelIndex& index) const;

Q_SIGNALS:
    void activated(const QModelIndex& index);
    void menuRequested(const QModelIndex& index, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    void moveTo(int row);
    void openMenu(const QModelIndex& index);
    void activate(const QModelIndex& index);
    void makeCurrentIfNone();
    void watchModel();

    QAbstractItemView* m_view;
    QPointer<QWidget> m_viewport;
    Items m_items;
    QObject* m_watchedModel = nullptr;
    int m_rowBeforeReset = -1;
    bool m_painting = false;
};

}  // namespace tessivo
