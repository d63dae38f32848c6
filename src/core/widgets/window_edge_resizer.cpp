/*
 * Installs a filter on the native window of a frameless widget that maps pointer positions to
 * edges, switches an application override cursor and starts system resizes. The filter object is a
 * child of the window, so it is deleted with it, and its destructor drops any cursor it still
 * overrides.
 */
#include "core/widgets/window_edge_resizer.h"

#include "core/platform/window_control.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace tessivo {

WindowEdgeResizer::WindowEdgeResizer(QWidget* window, WindowControl& control)
    : QObject(window), m_window(window), m_control(control)
{
    // The native window sees every pointer event before any widget does, including
    // those over children that would keep them for themselves.
    window->winId();
    window->windowHandle()->installEventFilter(this);
}

WindowEdgeResizer::~WindowEdgeResizer()
{
    showCursorFor({});
}

Qt::Edges WindowEdgeResizer::edgesAt(QPoint pos, QSize size, int border)
{
    Qt::Edges edges;
    // The else branches keep a point off two opposite edges at once; for size 800 x 600, (2, 598)
    // gives the left and bottom edges.
    if (pos.x() < border)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= size.width() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < border)
        edges |= Qt::TopEdge;
    else if (pos.y() >= size.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

bool WindowEdgeResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window || watched != m_window->windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = m_control.isMaximized()
                                    ? Qt::Edges()
                                    : edgesAt(mouse->position().toPoint(), m_window->size());
        if (event->type() == QEvent::MouseMove) {
            // The cursor is reshaped only while no button is down, so it keeps its shape through a
            // drag.
            if (mouse->buttons() == Qt::NoButton)
                showCursorFor(edges);
            return false;
        }
        if (edges && mouse->button() == Qt::LeftButton) {
            m_control.startSystemResize(edges);
            // The press is consumed, so no widget under the edge also acts on it.
            return true;
        }
        return false;
    }
    case QEvent::Leave:
        showCursorFor({});
        return false;
    default:
        return false;
    }
}

void WindowEdgeResizer::showCursorFor(Qt::Edges edges)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;

    if (!edges) {
        // The flag keeps at most one override on Qt's cursor stack: later shapes replace it
        // instead of pushing another, and one restore pops it.
        if (m_cursorOverridden)
            QGuiApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
        return;
    }
    if (m_cursorOverridden) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        m_cursorOverridden = true;
    }
}

}  // namespace tessivo
