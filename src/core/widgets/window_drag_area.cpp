/*
 * Turns unclaimed left-button presses into window moves through a three-state drag. A press arms
 * it, movement past the drag distance hands it to the window system or starts a manual move, and
 * release resets it. The window's position at the press is kept, so a manual move always places
 * the window at that position plus the total travel, with no drift.
 */
#include "core/widgets/window_drag_area.h"

#include "core/platform/window_control.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tessivo {

WindowDragArea::WindowDragArea(WindowControl& control, QWidget* parent) : QWidget(parent), m_control(control)
{
    setObjectName(QStringLiteral("windowDragArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_drag = Drag::Pending;
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressWindowPos = m_control.position();
    event->accept();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    // A move without the left button held also ends the drag, in case the release went elsewhere.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        m_drag = Drag::None;
        event->ignore();
        return;
    }
    const QPoint travelled = event->globalPosition().toPoint() - m_pressGlobal;
    if (m_drag == Drag::Pending) {
        // A press that barely moves stays a click (or half of a double click).
        if (travelled.manhattanLength() < QApplication::startDragDistance()) {
            event->accept();
            return;
        }
        // Once the window system has the move, this widget stops tracking it.
        if (m_control.startSystemMove()) {
            m_drag = Drag::None;
            event->accept();
            return;
        }
        m_drag = Drag::Manual;
    }
    m_control.moveTo(m_pressWindowPos + travelled);
    event->accept();
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag = Drag::None;
    event->accept();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_drag = Drag::None;
    m_control.toggleMaximized();
    event->accept();
}

}  // namespace tessivo
