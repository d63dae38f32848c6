#pragma once

#include "core/utils/result.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;
class FileDialogs;

// What a backup asked for from the settings page came to.
struct BackupOutcome {
    // The folder the copy went into; nothing when there was no database file, the user
    // cancelled or the copy failed.
    std::optional<QString> folder;
    // The message the page shows; nothing after a cancel.
    std::optional<QString> message;
    // The message tells that no copy was written: the page shows it as a failure.
    bool failed = false;
};

// Writes backup copies of the open database. The copy is taken through the live
// connection with SQLite's online backup, so it is consistent even while the
// program keeps writing, and it is one self-contained file.
class BackupService {
public:
    // The caption of the backup's folder dialog.
    static constexpr const char* kFolderDialogTitle = "Choose backup destination";

    BackupService(DatabaseHelper& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    // The backup as the settings page asks for it: checks the database file is there, asks
    // `dialogs` for a folder and writes the copy into it. `copying` is told true before the
    // copy and false after it, however it ends, so the page can show it is busy then and not
    // while the user is choosing.
    BackupOutcome exportDatabase(FileDialogs& dialogs, const std::function<void(bool copying)>& copying = {});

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
