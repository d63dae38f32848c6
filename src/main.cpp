/*
 * Starts the program: creates the application, builds the root object with the standard paths and
 * the system clock, and enters the event loop only when startup gives no exit code.
 */
#include "app/school_management_app.h"
#include "app/startup.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"
#include "core/platform/local_time_zone.h"

#include <QApplication>
#include <QMessageBox>

using namespace tessivo;

int main(int argc, char* argv[])
{
    keepLocalTimeZoneLoaded();
    QApplication application(argc, argv);
    configureApplication();

    SchoolManagementApp root(std::make_unique<StandardAppPaths>(), std::make_unique<SystemClock>());
    // The database is open before any window is shown; without it the program cannot work.
    const StartupOutcome outcome = startProgram(root);
    // An exit code ends the program before any window opens; the kind of message box follows
    // whether startup failed.
    if (outcome.exitCode) {
        if (outcome.isFailure)
            QMessageBox::critical(nullptr, outcome.title, outcome.message);
        else
            QMessageBox::information(nullptr, outcome.title, outcome.message);
        return *outcome.exitCode;
    }
    return application.exec();
}
