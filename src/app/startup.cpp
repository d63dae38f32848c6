/*
 * Decides how start-up ends from the result of opening the database: on success it shows the main
 * window and returns an outcome with no exit code, otherwise it returns an exit code and a modal
 * message. configureApplication sets the application-wide names, locale and style that the rest of
 * the program reads.
 */
#include "app/startup.h"

#include "app/my_app.h"
#include "app/school_management_app.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

namespace tessivo {

QString databaseOpenFailureText(const QString& path, const QString& error)
{
    return QStringLiteral("The database could not be opened.\n") + path + QLatin1Char('\n') + error;
}

StartupOutcome startProgram(SchoolManagementApp& root)
{
    const QString title = QString::fromLatin1(MyApp::kTitle);
    QString reason;
    // An instance already running gives exit code 0 as a notice, not a failure. A failed open
    // gives code 1, with the path and the reason in a failure modal.
    switch (root.openDatabase(&reason)) {
    case SchoolManagementApp::OpenResult::InUse: {
        // Two copies would each judge duplicates against their own lists and race for receipt numbers.
        QString message = QStringLiteral("Tessivo is already running with this database.");
        if (!reason.isEmpty())
            message += QLatin1Char('\n') + reason;
        return {0, title, message, false};
    }
    case SchoolManagementApp::OpenResult::Failed:
        return {1, title, databaseOpenFailureText(root.database().path(), reason), true};
    case SchoolManagementApp::OpenResult::Opened:
        break;
    }
    root.showMainWindow();
    // This outcome carries no exit code, so the event loop runs.
    return {};
}

void configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessivo"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace tessivo
