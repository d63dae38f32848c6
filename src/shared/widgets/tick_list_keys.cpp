/*
 * Keyboard handling for a list of tick boxes, done as an event filter installed on each box and
 * each companion. The current row's box and companion have StrongFocus and every other row has
 * ClickFocus, so Tab enters the list only at the current row. Focus arriving by any means, or an
 * arrow, Home or End key, moves that role through makeCurrent. Rows are held by QPointer, so rows
 * deleted later read as null and are skipped.
 */
#include "shared/widgets/tick_list_keys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>

namespace tessivo {

TickListKeys::TickListKeys(QScrollArea* area) : QObject(area), m_area(area) {}

void TickListKeys::setBoxes(const QList<QWidget*>& boxes, const QList<QWidget*>& companions)
{
    m_boxes.clear();
    m_companions.clear();
    for (int i = 0; i < boxes.size(); ++i) {
        m_boxes.append(boxes.at(i));
        // A missing companion is stored as null so both lists keep the same length, which
        // setRowPolicy indexes by.
        m_companions.append(i < companions.size() ? companions.at(i) : nullptr);
        boxes.at(i)->installEventFilter(this);
        if (m_companions.last())
            m_companions.last()->installEventFilter(this);
        setRowPolicy(i, Qt::ClickFocus);
    }
    // The old index is clamped into the new list: with 5 boxes and m_current 7, row 4 becomes
    // current. An empty list resets it to 0.
    m_current = boxes.isEmpty() ? 0 : qBound(0, m_current, int(boxes.size()) - 1);
    if (!boxes.isEmpty())
        setRowPolicy(m_current, Qt::StrongFocus);
}

void TickListKeys::setRowPolicy(int index, Qt::FocusPolicy policy)
{
    if (m_boxes.at(index))
        m_boxes.at(index)->setFocusPolicy(policy);
    if (m_companions.at(index))
        m_companions.at(index)->setFocusPolicy(policy);
}

QWidget* TickListKeys::currentBox() const
{
    return m_current < m_boxes.size() ? m_boxes.at(m_current).data() : nullptr;
}

void TickListKeys::makeCurrent(int index)
{
    // The old row is demoted only while its index still exists in the list.
    if (m_current < m_boxes.size() && m_current != index)
        setRowPolicy(m_current, Qt::ClickFocus);
    m_current = index;
    setRowPolicy(index, Qt::StrongFocus);
}

void TickListKeys::moveTo(int index)
{
    // Clamping makes Up on the first row and Down on the last refocus the same box.
    index = qBound(0, index, int(m_boxes.size()) - 1);
    if (!m_boxes.at(index))
        return;
    makeCurrent(index);
    m_boxes.at(index)->setFocus(Qt::OtherFocusReason);
    m_area->ensureWidgetVisible(m_boxes.at(index), 0, 8);
}

bool TickListKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = static_cast<QWidget*>(watched);
    const int index = m_boxes.indexOf(QPointer<QWidget>(box));
    if (index < 0) {
        // A companion clicked makes its row current; its keys are its own.
        const int row = m_companions.indexOf(QPointer<QWidget>(box));
        if (row >= 0 && event->type() == QEvent::FocusIn)
            makeCurrent(row);
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        makeCurrent(index);
        // Not for a click, which reaches only a box in view: nothing moves under the pointer.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            m_area->ensureWidgetVisible(box, 0, 8);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only keys without modifiers (the keypad flag aside) are taken, so for example Shift+Down or
    // Ctrl+Home reach the box.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
        moveTo(index - 1);
        return true;
    case Qt::Key_Down:
        moveTo(index + 1);
        return true;
    case Qt::Key_Home:
        moveTo(0);
        return true;
    case Qt::Key_End:
        moveTo(int(m_boxes.size()) - 1);
        return true;
    default:
        return false;
    }
}

}  // namespace tessivo
