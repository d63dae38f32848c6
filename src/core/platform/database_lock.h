#pragma once

#include <QString>

// The lock file that keeps a second copy of the program off a database.
namespace tessivo::database_lock {

// "<file>.lock" beside the file the path leads to, through every symbolic link, so that two
// copies reaching one file through two paths meet the same lock.
QString lockFilePath(const QString& databasePath);

// The file the database path leads to, through every symbolic link; the path itself when it
// is no link. The file need not exist yet.
QString realDatabasePath(const QString& databasePath);

// Removes a lock file that names no process: empty or unreadable, as a power cut can leave
// one. A lock that some process still holds is left alone. A lock that names a process is
// left to QLockFile, which takes it over once that process has gone.
void removeUnreadableLock(const QString& lockPath);

// Whether a copy of the program on this computer holds the lock: a running copy keeps the
// lock file's flock from before it writes its process number until it ends. A lock that
// cannot be tested counts as held.
bool isHeldHere(const QString& lockPath);

// Removes a lock file that no copy of the program holds, whatever process it names: the
// number of a copy that ended may since have gone to another process, even to a copy running
// on another database, and QLockFile then takes the lock for that process's. True when the file
// is gone; a lock some copy holds, or one that cannot be removed, stays.
bool removeUnheldLock(const QString& lockPath);

// Why a lock file cannot be put at lockPath, replacing the one there: the system's reason
// ("No space left on device", "Permission denied"), or empty when nothing stands in the way.
// Leaves the folder as it found it.
QString whyLockCannotBeMade(const QString& lockPath);

}  // namespace tessivo::database_lock
