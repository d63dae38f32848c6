/*
 * Forwards each window operation to the widget. When the widget is gone, commands do nothing,
 * queries give false or the origin, and the system move and resize give false.
 */
#include "core/platform/qt_window_control.h"

#include <QWindow>

namespace tessivo {

void QtWindowControl::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

bool QtWindowControl::isMaximized() const
{
    return m_window && m_window->isMaximized();
}

void QtWindowControl::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void QtWindowControl::restore()
{
    if (m_window)
        m_window->showNormal();
}

void QtWindowControl::close()
{
    if (m_window)
        m_window->close();
}

bool QtWindowControl::startSystemMove()
{
    // Move and resize need the native window handle; without one the answer is false, and the
    // caller moves the window itself.
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

bool QtWindowControl::startSystemResize(Qt::Edges edges)
{
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    return handle && handle->startSystemResize(edges);
}

QPoint QtWindowControl::position() const
{
    // QPoint() is (0, 0) when the widget is gone.
    return m_window ? m_window->pos() : QPoint();
}

void QtWindowControl::moveTo(QPoint topLeft)
{
    if (m_window)
        m_window->move(topLeft);
}

}  // namespace tessivo
