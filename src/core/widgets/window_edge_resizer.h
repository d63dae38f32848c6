#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace tessivo {

class WindowControl;

// A frameless window has no borders for the window manager to grab, so this watches
// the pointer on a thin strip along the window's edges: it shows the resize cursor
// there and hands a press to the window system as a resize from those edges.
// Nothing happens while the window is maximised.
class WindowEdgeResizer : public QObject {
    Q_OBJECT
public:
    static constexpr int kBorder = 5;

    WindowEdgeResizer(QWidget* window, WindowControl& control);
    ~WindowEdgeResizer() override;

    // The edges a point of a window of `size` lies on (empty away from the edges).
    static Qt::Edges edgesAt(QPoint pos, QSize size, int border = kBorder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCursorFor(Qt::Edges edges);

    QPointer<QWidget> m_window;
    WindowControl& m_control;
    bool m_cursorOverridden = false;
};

}  // namespace tessivo
