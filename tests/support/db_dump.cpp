/*
 * Reads a database file through the SQLite C API on its own read-only connection, so tests can
 * compare a file's full contents before and after an operation; folderEntries lists a folder's
 * names, hidden ones included.
 */
#include "support/db_dump.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace tessivo::test {

QStringList dumpRows(const QString& path)
{
    QStringList rows;
    sqlite3* db = nullptr;
    // On failure SQLite may still hand back a handle, which must be closed; closing a null handle
    // does nothing. The single "cannot open" entry makes any comparison fail.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    // Ordering by name keeps the dump stable; SQLite's own tables such as sqlite_sequence are
    // listed too.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &statement,
                       nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const QString& table : tables) {
        // The name is double-quoted so table names that are keywords still parse.
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values{table};
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                // A NULL column is written as the text NULL; the values are joined with |.
                values << (text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            rows << values.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace tessivo::test
