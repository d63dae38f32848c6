#pragma once

#include <QPoint>
#include <QWidget>

namespace tessivo {

class WindowControl;

// Holds one child and turns every press on it that no control claims into a window
// move: the pointer has to travel the drag distance first, then the window system
// takes over (or, where it cannot, the window follows the pointer). A double click
// on such a spot maximises the window or restores it. Controls keep their own clicks,
// since a mouse event reaches this widget only when nothing inside accepted it.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    // Lays out its children to fill it.
    explicit WindowDragArea(WindowControl& control, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Pending, Manual };

    WindowControl& m_control;
    Drag m_drag = Drag::None;
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;
};

}  // namespace tessivo
