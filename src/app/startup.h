#pragma once

#include <QString>

#include <optional>

namespace tessivo {

class SchoolManagementApp;

// What the user reads when the database cannot be opened at start.
QString databaseOpenFailureText(const QString& path, const QString& error);

// How start-up ends before the event loop: the window is shown, or the program stops with
// a modal message and an exit code, the database file untouched.
struct StartupOutcome {
    std::optional<int> exitCode;  // none: the window is shown, the event loop runs
    QString title;
    QString message;
    bool isFailure = false;  // a failure's modal, or a notice's
};

// Takes the lock, opens the database and shows the main window.
StartupOutcome startProgram(SchoolManagementApp& root);

// Sets the names that decide where the per-user data lives, the locale and the style.
// Call right after constructing the QApplication.
void configureApplication();

}  // namespace tessivo
