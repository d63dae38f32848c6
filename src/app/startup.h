#pragma once

#include <QString>

namespace tessivo {

// What the user reads when the database cannot be opened at start.
QString databaseOpenFailureText(const QString& path, const QString& error);

// Sets the names that decide where the per-user data lives, the locale and the style.
// Call right after constructing the QApplication.
void configureApplication();

}  // namespace tessivo
