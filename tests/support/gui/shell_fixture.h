#pragma once

#include "app/app_context.h"
#include "app/app_services.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "app/page_registry.h"
#include "support/fixture.h"
#include "support/gui/fake_document_output.h"
#include "support/gui/fake_file_dialogs.h"
#include "support/gui/fake_window_control.h"

#include <QPoint>
#include <QTemporaryDir>

#include <functional>

class QWindow;

namespace tessivo {
class DialogHost;
class HomeScreen;
class Messenger;
class MyApp;
}

namespace tessivo::test {

// The main window with the application object on the program's own pages, shown at
// 1200 x 800, its window operations going to a fake: a database file of its own, the
// stores on it, fake file dialogs, and the dialog host and message bar on the window.
class ShellFixture {
public:
    // `seed` writes rows into the fresh database before the window is built, so the
    // program's first loads meet them.
    explicit ShellFixture(const std::function<void(DatabaseHelper& db)>& seed = {});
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

    DbFixture data;
    FixedClock& clock;
    const TestAppPaths& paths;
    FakeFileDialogs fileDialogs;
    FakeDocumentOutput documents;
    AppServices services;
    Navigator navigator;
    PageRegistry pages;
    FakeWindowControl control;
    MainWindow window;
    DialogHost* dialogs = nullptr;
    Messenger* messenger = nullptr;
    std::unique_ptr<AppContext> contextHolder;
    AppContext& context;
    MyApp* app = nullptr;
};

}  // namespace tessivo::test
