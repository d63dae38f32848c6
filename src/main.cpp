#include "app/my_app.h"
#include "app/school_management_app.h"
#include "app/startup.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"

#include <QApplication>
#include <QMessageBox>

using namespace tessivo;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    configureApplication();

    SchoolManagementApp root(std::make_unique<StandardAppPaths>(), std::make_unique<SystemClock>());
    // The database is open before any window is shown; without it the program cannot work.
    QString error;
    if (!root.openDatabase(&error)) {
        QMessageBox::critical(nullptr, QString::fromLatin1(MyApp::kTitle),
                              databaseOpenFailureText(root.database().path(), error));
        return 1;
    }
    root.showMainWindow();
    return application.exec();
}
