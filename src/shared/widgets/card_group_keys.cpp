/*
 * Keyboard handling for card widgets in a scroll area, through an event filter on each card. Only
 * the current card has StrongFocus, the others ClickFocus, so Tab enters the group once;
 * makeCurrent moves that mark, and moveTo also focuses and scrolls. Cards are held as QPointer, so
 * replaced ones awaiting deletion read as null, and events of unlisted cards pass through.
 */
#include "shared/widgets/card_group_keys.h"

#include "shared/widgets/card_menu.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace tessivo {

CardGroupKeys::CardGroupKeys(QScrollArea* area, int columns)
    : QObject(area), m_area(area), m_columns(qMax(1, columns))
{
}

int CardGroupKeys::focusedIndex() const
{
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards.at(i) && m_cards.at(i)->hasFocus())
            return i;
    }
    return -1;
}

void CardGroupKeys::setCards(const QList<QWidget*>& cards, int focusTo)
{
    // The old cards are on their way out; the filter passes over a widget no longer listed.
    m_cards.clear();
    for (QWidget* card : cards) {
        m_cards.append(card);
        card->installEventFilter(this);
        card->setFocusPolicy(Qt::ClickFocus);
        // The mouse keeps them; the keyboard reaches them through the card's menu.
        for (QAbstractButton* button : card->findChildren<QAbstractButton*>())
            button->setFocusPolicy(Qt::NoFocus);
    }
    // The current index is clamped into the new list, and is 0 when the list is empty.
    m_current = cards.isEmpty() ? 0 : qBound(0, m_current, int(cards.size()) - 1);
    if (!cards.isEmpty())
        cards.at(m_current)->setFocusPolicy(Qt::StrongFocus);
    if (focusTo >= 0 && !cards.isEmpty())
        moveTo(qMin(focusTo, int(cards.size()) - 1));
}

void CardGroupKeys::makeCurrent(int index)
{
    if (index < 0 || index >= m_cards.size())
        return;
    // The old current card drops back to ClickFocus only when it is a different card that still
    // exists.
    if (m_current >= 0 && m_current < m_cards.size() && m_current != index && m_cards.at(m_current))
        m_cards.at(m_current)->setFocusPolicy(Qt::ClickFocus);
    m_current = index;
    m_cards.at(index)->setFocusPolicy(Qt::StrongFocus);
}

void CardGroupKeys::moveTo(int index)
{
    if (m_cards.isEmpty())
        return;
    index = qBound(0, index, int(m_cards.size()) - 1);
    if (!m_cards.at(index))
        return;
    makeCurrent(index);
    m_cards.at(index)->setFocus(Qt::OtherFocusReason);
    m_area->ensureWidgetVisible(m_cards.at(index), 0, 8);
}

int CardGroupKeys::rowsPerPage() const
{
    const int height = m_cards.isEmpty() || !m_cards.first() ? 0 : m_cards.first()->height();
    // Rows per page from the first card's height: a viewport 600 high over cards 120 high gives 5;
    // with no height known it is 1.
    return height > 0 ? qMax(1, m_area->viewport()->height() / height) : 1;
}

void CardGroupKeys::openMenu(QWidget* card)
{
    // Only keys come here.
    const MenuFromKeys fromKeys;
    m_area->ensureWidgetVisible(card, 0, 8);
    if (auto* keys = dynamic_cast<KeyCard*>(card)) {
        keys->openCardMenu();
        return;
    }
    openButtonsMenu(card);
}

void CardGroupKeys::openButtonsMenu(QWidget* card)
{
    auto* menu = new QMenu(card);
    menu->setObjectName(QStringLiteral("cardButtonsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu opens under the last listed button that is shown and enabled, or at the card's
    // centre when none is.
    QPoint at = card->rect().center();
    for (QAbstractButton* button : card->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(card) || !button->isEnabled())
            continue;
        const QString text = button->text().isEmpty() ? button->toolTip() : button->text();
        QAction* entry = menu->addAction(button->icon(), text);
        entry->setObjectName(button->objectName());
        // After the menu has gone: the button's work may rebuild the cards.
        connect(entry, &QAction::triggered, button, [button = QPointer<QAbstractButton>(button)] {
            QTimer::singleShot(0, button, [button] {
                if (button)
                    button->click();
            });
        });
        at = button->geometry().bottomLeft();
        at = button->parentWidget()->mapTo(card, at);
    }
    // A card with no usable buttons gets no menu at all.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    popupInsideWindow(menu, card->mapToGlobal(at), card);
}

bool CardGroupKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* card = static_cast<QWidget*>(watched);
    const int index = m_cards.indexOf(QPointer<QWidget>(card));
    if (index < 0)
        return false;
    if (event->type() == QEvent::FocusIn) {
        makeCurrent(index);
        // Not for a click, which reaches only a card in view: nothing moves under the pointer.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            m_area->ensureWidgetVisible(card, 0, 8);
        return false;
    }
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        openMenu(card);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so keypad Enter and arrows count as unmodified.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openMenu(card);
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    if (auto* keys = dynamic_cast<KeyCard*>(card); keys && keys->cardKey(*key))
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A held Enter acts only once.
        if (key->isAutoRepeat())
            return true;
        auto* keys = dynamic_cast<KeyCard*>(card);
        if (!keys || !keys->activateCard())
            openMenu(card);
        return true;
    }
    case Qt::Key_Left:
        moveTo(index - 1);
        return true;
    case Qt::Key_Right:
        moveTo(index + 1);
        return true;
    case Qt::Key_Up:
        // Up and Down step a whole row and stay put at the grid's edge, while Left and Right run
        // on across row ends and stop at the list's ends.
        if (index - m_columns >= 0)
            moveTo(index - m_columns);
        return true;
    case Qt::Key_Down:
        if (index + m_columns < m_cards.size())
            moveTo(index + m_columns);
        return true;
    case Qt::Key_Home:
        moveTo(0);
        return true;
    case Qt::Key_End:
        moveTo(int(m_cards.size()) - 1);
        return true;
    case Qt::Key_PageUp:
        // Page Up keeps the column: with 3 columns and 5 rows a page, index 17 goes to 2, and
        // index 4 stops at 1, the top of its column.
        moveTo(qMax(index % m_columns, index - rowsPerPage() * m_columns));
        return true;
    case Qt::Key_PageDown: {
        // Steps back a row at a time until inside the list, never above the start row: with 3
        // columns, 5 rows and 20 cards, index 10 aims at 25, then 22, then 19.
        int target = index + rowsPerPage() * m_columns;
        while (target >= m_cards.size() && target - m_columns >= index)
            target -= m_columns;
        // When no lower row fits in the list, the focus stays on the current card.
        moveTo(target >= m_cards.size() ? index : target);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace tessivo
