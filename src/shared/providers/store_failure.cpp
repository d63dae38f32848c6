/*
 * Turns a database error text into a sentence for the user by searching it for known phrases in a
 * fixed order, so the first match decides the wording. A NOT NULL failure also names the column
 * that its message reports.
 */
#include "shared/providers/store_failure.h"

namespace tessivo::store_failure {

QString friendlyText(const QString& error, const QString& action)
{
    static const QString notNull = QStringLiteral("NOT NULL constraint failed");
    if (error.contains(notNull)) {
        QString column = QStringLiteral("field");
        static const QString marker = notNull + QStringLiteral(": ");
        const qsizetype at = error.indexOf(marker);
        // Without the ": " after the phrase the sentence keeps the word "field".
        if (at >= 0) {
            qsizetype end = at + marker.size();
            const auto isNameChar = [](QChar c) {
                return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                       c == QLatin1Char('.');
            };
            // Takes the run of name characters after the marker: "NOT NULL constraint failed:
            // students.name" gives "students.name".
            while (end < error.size() && isNameChar(error.at(end)))
                ++end;
            const QString run = error.mid(at + marker.size(), end - at - marker.size());
            // Keeps what follows the last dot, "name" here; with no dot lastIndexOf gives -1 and
            // the whole run is kept.
            if (!run.isEmpty())
                column = run.mid(run.lastIndexOf(QLatin1Char('.')) + 1);
        }
        return QStringLiteral("Some required information is missing (%1). Please fill all required fields and try again.")
            .arg(column);
    }
    if (error.contains(QStringLiteral("UNIQUE constraint failed")))
        return QStringLiteral("Duplicate data detected. Please check if the student or roll number already exists.");
    if (error.contains(QStringLiteral("database is locked")))
        return QStringLiteral("Database is busy. Please try again in a moment.");
    if (error.contains(QStringLiteral("no such table")))
        return QStringLiteral("Database is not fully initialized. Please restart the app.");
    // No known phrase matched, so the action and the raw text reach the user unchanged.
    return QStringLiteral("Unexpected error while %1. Details: %2").arg(action, error);
}

}  // namespace tessivo::store_failure
