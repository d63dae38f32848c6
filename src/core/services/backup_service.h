#pragma once

#include "core/utils/result.h"

#include <QDateTime>
#include <QString>

namespace tessivo {

class Clock;
class DatabaseHelper;

// Writes backup copies of the open database. The copy is taken through the live
// connection with SQLite's online backup, so it is consistent even while the
// program keeps writing, and it is one self-contained file.
class BackupService {
public:
    BackupService(DatabaseHelper& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    // "school_management_" + the local date and time as ISO text with ":" and "." made "-", + ".db".
    static QString backupFileName(const QDateTime& moment);

    // Whether the database file is where the program keeps it.
    bool databaseFileExists() const;

    // Writes a checked copy into `folder` under backupFileName(now), replacing a file of
    // that name. Gives the copy's path, or the reason it failed; a failure leaves
    // nothing behind in the folder.
    Result<QString> backupTo(const QString& folder);

private:
    DatabaseHelper& m_db;
    const Clock& m_clock;
};

}  // namespace tessivo
