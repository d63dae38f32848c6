#include "core/services/backup_service.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/utils/iso_time.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tessivo {

namespace {

// A failure to write the copy at its destination, as against reading the school's file.
class DestinationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string failureOf(sqlite3* db)
{
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Owns the connection to the copy being written.
class Target {
public:
    explicit Target(const QString& path)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK || makeCommitsDurable(m_db) != SQLITE_OK) {
            const std::string reason = failureOf(m_db);
            sqlite3_close(m_db);
            throw DestinationError(reason);
        }
    }
    ~Target() { sqlite3_close(m_db); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    sqlite3* handle() const { return m_db; }

    [[noreturn]] void fail() const { throw DestinationError(failureOf(m_db)); }

    void copyFrom(sqlite3* source)
    {
        sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source, "main");
        if (!backup)
            fail();
        const int stepRc = sqlite3_backup_step(backup, -1);
        const int finishRc = sqlite3_backup_finish(backup);
        // Busy or locked: the school's file is held by another connection, not the copy at fault.
        if (stepRc == SQLITE_BUSY || stepRc == SQLITE_LOCKED)
            throw std::runtime_error(sqlite3_errstr(stepRc));
        if (stepRc != SQLITE_DONE || finishRc != SQLITE_OK)
            fail();
    }

    // The copy must pass SQLite's own check before it takes the final name.
    void check()
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK)
            fail();
        QString answer;
        if (sqlite3_step(statement) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        const bool more = sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        if (answer != QLatin1String("ok") || more)
            throw DestinationError("the copy failed its check: " + answer.toStdString());
    }

    void close()
    {
        const int rc = sqlite3_close(m_db);
        if (rc != SQLITE_OK)
            fail();
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

// Tells the caller the copy is running while it lives.
class CopyingMark {
public:
    explicit CopyingMark(const std::function<void(bool)>& copying) : m_copying(copying)
    {
        if (m_copying)
            m_copying(true);
    }
    ~CopyingMark()
    {
        if (m_copying)
            m_copying(false);
    }
    CopyingMark(const CopyingMark&) = delete;
    CopyingMark& operator=(const CopyingMark&) = delete;

private:
    const std::function<void(bool)>& m_copying;
};

// The rename is what puts the copy under its name: until the folder is synced a power cut
// could take it back after "Backup saved to:" was shown. A folder that cannot be opened for
// reading is left as the rename made it, as SQLite leaves its own.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // EINVAL: a file system that keeps no folder syncs, where the rename stands as it is.
    if (rc != 0 && error != EINVAL)
        throw DestinationError(std::strerror(error));
}

const QString kNamePrefix = QStringLiteral("school_management_");
const QString kPartSuffix = QStringLiteral(".part");
const QString kJournalSuffix = QStringLiteral("-journal");

void removePart(const QString& part)
{
    QFile::remove(part);
    QFile::remove(part + kJournalSuffix);
}

// Whether `fileName` is a copy of ours that was cut short, or its journal: a backup's own
// name, stamp and all, followed by ".part". Nothing else in the folder is ours to remove.
bool isInterruptedCopy(const QString& fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^%1[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{3}\\.db%2(%3)?$")
            .arg(QRegularExpression::escape(kNamePrefix), QRegularExpression::escape(kPartSuffix),
                 QRegularExpression::escape(kJournalSuffix)));
    return pattern.match(fileName).hasMatch();
}

// An interrupted copy stays in the folder for ever, each as large as the school's file. One
// that cannot be removed is told on the console and left: the new copy does not need it gone.
void removeInterruptedCopies(const QString& folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList({kNamePrefix + QStringLiteral("*") + kPartSuffix + QStringLiteral("*")},
                                   QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (!isInterruptedCopy(entry.fileName()))
            continue;
        QFile leftover(entry.filePath());
        if (!leftover.remove()) {
            qWarning().noquote() << QStringLiteral("Could not remove the interrupted backup copy %1: %2")
                                        .arg(QDir::toNativeSeparators(entry.filePath()), leftover.errorString());
        }
    }
}

}  // namespace

QString BackupService::backupFileName(const QDateTime& moment)
{
    QString stamp = iso_time::format(moment);
    stamp.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    return kNamePrefix + stamp + QStringLiteral(".db");
}

bool BackupService::databaseFileExists() const
{
    return QFileInfo(m_db.path()).isFile();
}

BackupOutcome BackupService::exportDatabase(FileDialogs& dialogs, const std::function<void(bool)>& copying)
{
    if (!databaseFileExists())
        return {std::nullopt, QStringLiteral("Database file not found."), true};
    const std::optional<QString> folder = dialogs.pickFolder(QString::fromLatin1(kFolderDialogTitle));
    if (!folder)
        return {};
    const Result<QString> written = [&] {
        const CopyingMark mark(copying);
        return backupTo(*folder);
    }();
    if (!written)
        return {std::nullopt, QStringLiteral("Backup failed: ") + written.error(), true};
    return {*folder, QStringLiteral("Backup saved to: ") + *folder};
}

Result<QString> BackupService::backupTo(const QString& folder)
{
    const QString finalPath = QDir(folder).filePath(backupFileName(m_clock.now()));
    const QString part = finalPath + kPartSuffix;
    if (!QFileInfo(folder).isDir())
        return Result<QString>::failure(QStringLiteral("no folder at ") + folder);
    try {
        // Earlier runs cut short, this copy's name among them before it is begun: a .part left
        // under it would be read as the copy's old content.
        removeInterruptedCopies(folder);
        removePart(part);
        // SQLite tells any refused open as "unable to open database file"; making the file
        // first gives the system's reason ("Permission denied").
        QFile made(part);
        if (!made.open(QIODevice::WriteOnly))
            throw DestinationError(made.errorString().toStdString());
        made.close();
        {
            Target target(part);
            target.copyFrom(m_db.database());
            target.check();
            target.close();
        }
        std::error_code error;
        // rename() replaces an existing file of the final name in one step.
        std::filesystem::rename(QFileInfo(part).filesystemFilePath(), QFileInfo(finalPath).filesystemFilePath(),
                                error);
        if (error)
            throw DestinationError(error.message());
        try {
            syncFolder(folder);
        } catch (const DestinationError&) {
            QFile::remove(finalPath);
            throw;
        }
        return Result<QString>::ok(finalPath);
    } catch (const DestinationError& e) {
        removePart(part);
        // Named, so a folder that cannot be written never reads as the school's file being broken.
        return Result<QString>::failure(QStringLiteral("could not write to %1: %2")
                                            .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        removePart(part);
        return Result<QString>::failure(QString::fromUtf8(e.what()));
    }
}

}  // namespace tessivo
