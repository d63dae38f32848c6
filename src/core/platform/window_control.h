#pragma once

#include <QPoint>
#include <Qt>

namespace tessivo {

// The operations on the program's frameless window that the drawn title bar, the drag
// area and the window edges need. Tests put a fake in its place.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void minimize() = 0;
    virtual bool isMaximized() const = 0;
    virtual void maximize() = 0;
    virtual void restore() = 0;
    virtual void close() = 0;
    void toggleMaximized()
    {
        if (isMaximized())
            restore();
        else
            maximize();
    }
    // Hands the move to the window system, which follows the pointer until release.
    // False when the system cannot do it; the caller then moves the window itself.
    virtual bool startSystemMove() = 0;
    // Like startSystemMove, for a resize from the given edges.
    virtual bool startSystemResize(Qt::Edges edges) = 0;
    // The window's top-left corner on the desktop, for the caller's own move.
    virtual QPoint position() const = 0;
    virtual void moveTo(QPoint topLeft) = 0;
};

}  // namespace tessivo
