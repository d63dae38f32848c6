#pragma once

#include <QWidget>

#include <memory>

namespace tessivo {

class QtWindowControl;
class WindowControl;
class WindowEdgeResizer;

// The program's one window: frameless (the program draws its own title bar),
// 1200 x 800 at start and never smaller than 800 x 600, resizable from its edges.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1200, 800};
    static constexpr QSize kMinimumSize{800, 600};

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Places the window in the work area of the screen under the pointer.
    void placeOnScreenUnderPointer();

    // The operations on this window that its title bar, drag area and edges use.
    WindowControl& windowControl();
    // Puts another control in place (tests use a fake); nullptr restores the window's
    // own. Call before building the content, which keeps the control it was given.
    void setWindowControl(WindowControl* control);

    // The widget that fills the window.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    std::unique_ptr<QtWindowControl> m_ownControl;
    WindowControl* m_control;
    WindowEdgeResizer* m_resizer = nullptr;
    QWidget* m_content = nullptr;
};

}  // namespace tessivo
