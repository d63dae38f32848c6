#pragma once

#include <QWidget>

namespace tessivo {

// The program's one window: frameless (the program draws its own title bar),
// 1200 x 800 at start and never smaller than 800 x 600.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1200, 800};
    static constexpr QSize kMinimumSize{800, 600};

    explicit MainWindow(QWidget* parent = nullptr);

    // Places the window in the work area of the screen under the pointer.
    void placeOnScreenUnderPointer();
};

}  // namespace tessivo
