#pragma once

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "app/page_registry.h"
#include "support/fixture.h"
#include "support/gui/fake_window_control.h"

#include <QPoint>
#include <QTemporaryDir>

class QWindow;

namespace tessivo {
class HomeScreen;
class MyApp;
}

namespace tessivo::test {

// The main window with the application object on the program's own pages, shown at
// 1200 x 800, its window operations going to a fake.
class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    HomeScreen& home() const;
    QWindow* handle() const { return window.windowHandle(); }
    // The widget on top of the page stack.
    QWidget* topPage() const { return navigator.topPage(); }
    // Resizes the window and waits until the layout follows.
    void resizeWindow(int width, int height = 800);

    // Pointer actions through the native window, as the user makes them, at a point of
    // a widget (its centre by default).
    void press(QWidget* widget, QPoint at = {});
    void moveBy(QWidget* widget, QPoint from, QPoint delta);
    void release(QWidget* widget, QPoint at = {});
    void click(QWidget* widget, QPoint at = {});
    void doubleClick(QWidget* widget, QPoint at = {});
    QPoint inWindow(QWidget* widget, QPoint at) const;

    FixedClock clock;
    QTemporaryDir dir;
    TestAppPaths paths;
    Navigator navigator;
    AppContext context;
    PageRegistry pages;
    FakeWindowControl control;
    MainWindow window;
    MyApp* app = nullptr;
};

}  // namespace tessivo::test
