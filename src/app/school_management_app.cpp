#include "app/school_management_app.h"

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"

#include <QApplication>

namespace tessivo {

SchoolManagementApp::SchoolManagementApp(std::unique_ptr<AppPaths> paths, std::unique_ptr<Clock> clock)
    : m_paths(std::move(paths)), m_clock(std::move(clock)), m_database(m_paths->databaseFile(), m_clock.get())
{
    registerPages(m_pages);
}

SchoolManagementApp::~SchoolManagementApp() = default;

bool SchoolManagementApp::openDatabase(QString* error)
{
    try {
        m_database.open();
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}

void SchoolManagementApp::showMainWindow()
{
    Q_ASSERT(m_database.isOpen());
    if (m_window)
        return;
    MyApp::applyTheme(*qApp);
    m_context = std::make_unique<AppContext>(AppContext{*m_clock, *m_paths, m_navigator});
    m_window = std::make_unique<MainWindow>();
    m_myApp = new MyApp(*m_context, m_pages, m_window->windowControl());
    m_window->setContent(m_myApp);
    m_window->placeOnScreenUnderPointer();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

}  // namespace tessivo
