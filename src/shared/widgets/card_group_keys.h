#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QScrollArea;
class QWidget;

namespace tessivo {

// What the keyboard does on a card widget of a CardGroupKeys, beside what the mouse does.
class KeyCard {
public:
    virtual ~KeyCard() = default;
    // Enter: what a click on the card does. False when a click on it does nothing.
    virtual bool activateCard() = 0;
    // The Menu key: the entries of the card's menu button, shown at the card.
    virtual void openCardMenu() = 0;
    // A key without modifiers the card acts on itself before the group moves (a row that opens
    // with Right, ticks with Space). True when the card took it.
    virtual bool cardKey(const QKeyEvent& key)
    {
        Q_UNUSED(key);
        return false;
    }
};

// The keyboard of a column or grid of card widgets: the cards are one Tab stop (only the
// current one takes Tab), the arrows move across and down the grid, Home and End to the ends,
// Page Up and Page Down by a screenful; the card reached takes the focus (and its mark) and is
// scrolled into view. Enter does what a click on the card does, the Menu key and Shift+F10
// open its menu at the card. A card's own buttons leave the Tab chain: a card that is no
// KeyCard offers them as its menu, and Enter opens that menu too.
class CardGroupKeys : public QObject {
    Q_OBJECT
public:
    CardGroupKeys(QScrollArea* area, int columns);

    // The card that has the keyboard focus now, or -1. Asked before the cards are replaced.
    int focusedIndex() const;
    // The cards shown now, in order. When `focusTo` is a position, the card there (or the
    // last) takes the focus: the list was rebuilt under the clerk's hands.
    void setCards(const QList<QWidget*>& cards, int focusTo = -1);
    int currentIndex() const { return m_current; }
    // The grid was laid out again at another width: Up and Down step by the new row.
    void setColumns(int columns) { m_columns = qMax(1, columns); }
    // The card Tab reaches when the focus comes back to the group, without giving it the focus.
    void makeCurrent(int index);
    // Moves to the card at `index`: it takes the focus and is scrolled into view.
    void moveTo(int index);

    // The menu of a card's own buttons (their texts, else their tooltips), at the card.
    static void openButtonsMenu(QWidget* card);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenu(QWidget* card);
    int rowsPerPage() const;

    QScrollArea* m_area;
    int m_columns;
    // Guarded: the cards a page replaced go with deleteLater(), before or after the next list.
    QList<QPointer<QWidget>> m_cards;
    int m_current = 0;
};

}  // namespace tessivo
