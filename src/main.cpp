#include "app/main_window.h"
#include "app/startup.h"
#include "core/database/database_helper.h"
#include "core/platform/app_paths.h"

#include <QApplication>
#include <QMessageBox>

using namespace tessivo;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    configureApplication();

    // The database is open before any window is shown; without it the program cannot work.
    const StandardAppPaths paths;
    DatabaseHelper database(paths.databaseFile());
    try {
        database.open();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessivo"),
                              databaseOpenFailureText(database.path(), QString::fromUtf8(error.what())));
        return 1;
    }

    MainWindow window;
    window.placeOnScreenUnderPointer();
    window.show();
    window.raise();
    window.activateWindow();
    return application.exec();
}
